#pragma once
// CollectionRowView: one row of a grid, a view of the scrolled list. It holds the row's cell views
// (made on demand through its viewDelegate, never fewer than the widest row asked for) side by side
// in equal columns, shows the cells given data and leaves the rest of a last, short row hidden.
// Does not: choose its data or its height (the grid, CollectionViewController, does).

#include "engine/core/Component.h"
#include "game/ui/collection/FreshOnCopy.h"

#include <any>
#include <vector>

namespace rr {

class CollectionCellView;
class ICollectionCellView;
class ICollectionRowViewDelegate;

class CollectionRowView final : public engine::Component {
    RR_COMPONENT(CollectionRowView)
public:
    void SetViewDelegate(ICollectionRowViewDelegate* d) { _viewDelegate.value = d; }
    void SetInternalCellDelegate(ICollectionCellView* d) { _internalCellDelegate.value = d; }

    /// Makes cells until the row has `numberOfCellsPerRow`, lays the first that many out in equal
    /// columns (named "Cell 0", "Cell 1", ...) and hides every cell of the row.
    void Prepare(int numberOfCellsPerRow);
    /// Shows cell `internalCellIndex`, points it at the grid and gives it `data`.
    void SetData(int internalCellIndex, const std::any& data);
    /// Asks every cell of the row to show its data again.
    void RefreshCellView();

    const std::vector<CollectionCellView*>& cells() const { return internalCells; }

protected:
    void Fields(engine::FieldVisitor& v) override;

private:
    FreshOnCopy<ICollectionRowViewDelegate*> _viewDelegate;
    FreshOnCopy<ICollectionCellView*> _internalCellDelegate;
    std::vector<CollectionCellView*> internalCells;
};

}  // namespace rr
