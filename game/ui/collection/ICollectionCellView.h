#pragma once
// ICollectionCellView: what a grid cell may ask of its grid: to refresh every cell in sight (a
// choice in one cell changed how the others look).

namespace rr {

class ICollectionCellView {
public:
    virtual ~ICollectionCellView() = default;
    virtual void OnNeedRefreshAllCells() = 0;
};

}  // namespace rr
