#pragma once
// ICollectionDataSource: the data a grid hands to each of its cells; each kind of cell knows the
// type it shows and refuses any other.
// Does not: say how many cells there are (ICollectionViewDelegate does).

#include <any>

namespace rr {

class CollectionViewController;

class ICollectionDataSource {
public:
    virtual ~ICollectionDataSource() = default;
    /// The data of cell `dataIndex`; empty when there is none.
    virtual std::any GetData(const CollectionViewController& collectionView, int dataIndex) = 0;
};

}  // namespace rr
