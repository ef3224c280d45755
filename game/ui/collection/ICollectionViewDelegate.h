#pragma once
// ICollectionViewDelegate: what a grid (CollectionViewController) asks about its cells: how many
// there are, how many share a row, and how tall each cell is along the scrolling axis.
// Does not: give the cells' data (ICollectionDataSource does).

namespace rr {

class CollectionViewController;

class ICollectionViewDelegate {
public:
    virtual ~ICollectionViewDelegate() = default;
    /// The size of cell `cellIndex` along the scrolling axis, canvas pixels. Asked also for the
    /// positions of a last row past the last cell.
    virtual float GetCellViewSize(const CollectionViewController& collectionView, int cellIndex) = 0;
    virtual int GetNumberOfCells(const CollectionViewController& collectionView) = 0;
    virtual int GetNumberOfCellsPerRow(const CollectionViewController& collectionView) = 0;
};

}  // namespace rr
