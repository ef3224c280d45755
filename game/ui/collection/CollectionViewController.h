#pragma once
// CollectionViewController: a grid over the scrolled list (engine ScrollList): the list's cells are
// rows of N cells (N from the view delegate), each row as tall as the tallest of its cells, drawn
// from the row template and filled with cells made from the cell template. The data source gives
// each cell its data; a cell may ask the grid to refresh every row in sight.
// Does not: scroll or recycle views (the list does) or know what the cells show.

#include "engine/core/Component.h"
#include "engine/ui/IScrollListDataSource.h"
#include "game/ui/collection/FreshOnCopy.h"
#include "game/ui/collection/ICollectionCellView.h"
#include "game/ui/collection/ICollectionRowViewDelegate.h"

namespace engine {
class ScrollList;
}

namespace rr {

class CollectionRowView;
class ICollectionDataSource;
class ICollectionViewDelegate;

class CollectionViewController final : public engine::Component,
                                       public engine::IScrollListDataSource,
                                       public ICollectionRowViewDelegate,
                                       public ICollectionCellView {
    RR_COMPONENT(CollectionViewController)
public:
    engine::ScrollList* scroller = nullptr;            ///< scene data
    engine::GameObject* cellViewTemplate = nullptr;     ///< scene data: a CollectionCellView kind
    engine::GameObject* rowViewTemplate = nullptr;      ///< scene data: a CollectionRowView

    ICollectionViewDelegate* viewDelegate() const { return _viewDelegate.value; }
    ICollectionDataSource* dataSource() const { return _dataSource.value; }
    /// Sets whom the grid asks and reloads the list.
    void SetDelegates(ICollectionViewDelegate* viewDelegate, ICollectionDataSource* dataSource);
    /// Asks the delegates again for everything.
    void ReloadData();

    // The list's data source: rows.
    int NumberOfCells(const engine::ScrollList& list) override;
    float CellSize(const engine::ScrollList& list, int row) override;
    engine::GameObject& CellView(engine::ScrollList& list, int row) override;

    /// A new cell from the cell template.
    CollectionCellView& GetCellView() override;
    /// Every row in sight shows its cells' data again.
    void OnNeedRefreshAllCells() override;

    int NumberOfCellsPerRow() const;
    int TotalCells() const;

protected:
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    FreshOnCopy<ICollectionViewDelegate*> _viewDelegate;
    FreshOnCopy<ICollectionDataSource*> _dataSource;
};

}  // namespace rr
