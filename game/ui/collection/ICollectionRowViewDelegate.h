#pragma once
// ICollectionRowViewDelegate: where a grid row gets a new cell view when it needs more cells.
// Does not: give the cell its data.

namespace rr {

class CollectionCellView;

class ICollectionRowViewDelegate {
public:
    virtual ~ICollectionRowViewDelegate() = default;
    /// A new cell view, not yet parented into the row.
    virtual CollectionCellView& GetCellView() = 0;
};

}  // namespace rr
