/*
 * Translates between a scroll list that counts rows and delegates that count cells, using index =
 * row * perRow + column. The list asks for the number, size and view of its rows, and each answer
 * is computed from what the delegates say at that moment. CellView takes a row view from the list,
 * prepares it and fills it from the data source, while the row calls back into GetCellView for
 * cells it lacks. A missing view delegate gives an empty grid; a missing template throws.
 */
#include "game/ui/collection/CollectionViewController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollList.h"
#include "game/ui/collection/CollectionCellView.h"
#include "game/ui/collection/CollectionRowView.h"
#include "game/ui/collection/ICollectionDataSource.h"
#include "game/ui/collection/ICollectionViewDelegate.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rr {

void CollectionViewController::Fields(engine::FieldVisitor& v) {
    v.Reference("scroller", scroller);
    v.Reference("cellViewTemplate", cellViewTemplate);
    v.Reference("rowViewTemplate", rowViewTemplate);
}

void CollectionViewController::Awake() {
    if (scroller) scroller->SetDataSource(this);
}

void CollectionViewController::SetDelegates(ICollectionViewDelegate* viewDelegate, ICollectionDataSource* dataSource) {
    _viewDelegate.value = viewDelegate;
    _dataSource.value = dataSource;
    ReloadData();
}

void CollectionViewController::ReloadData() {
    if (!scroller) return;
    // SetDelegates may arrive before this component's Awake, when the list doesn't yet know the
    // grid. In that case attaching is relied on to load the list, and no separate reload follows.
    if (scroller->dataSource() != this)
        scroller->SetDataSource(this);
    else
        scroller->ReloadData();
}

int CollectionViewController::NumberOfCellsPerRow() const {
    // The minimum of 1 keeps NumberOfCells from dividing by zero.
    return _viewDelegate.value ? std::max(1, _viewDelegate.value->GetNumberOfCellsPerRow(*this)) : 1;
}

int CollectionViewController::TotalCells() const {
    return _viewDelegate.value ? std::max(0, _viewDelegate.value->GetNumberOfCells(*this)) : 0;
}

int CollectionViewController::NumberOfCells(const engine::ScrollList&) {
    const int perRow = NumberOfCellsPerRow();
    // Rounds up so that a partial row counts: 10 cells at 4 per row give 13 / 4 = 3 rows, 8 give
    // 11 / 4 = 2, and 0 give 3 / 4 = 0.
    return (TotalCells() + perRow - 1) / perRow;
}

float CollectionViewController::CellSize(const engine::ScrollList&, int row) {
    if (!_viewDelegate.value) return 0.0f;
    const int perRow = NumberOfCellsPerRow();
    float largest = 0.0f;
    for (int i = 0; i < perRow; ++i) largest = std::max(largest, _viewDelegate.value->GetCellViewSize(*this, row * perRow + i));
    return largest;
}

engine::GameObject& CollectionViewController::CellView(engine::ScrollList& list, int row) {
    if (!rowViewTemplate) throw std::logic_error("CollectionViewController on \"" + gameObject().name() + "\" has no row template");
    engine::GameObject& view = list.DequeueView(*rowViewTemplate);
    auto* rowView = view.GetComponent<CollectionRowView>();
    if (!rowView) throw std::logic_error("the row template \"" + rowViewTemplate->name() + "\" has no CollectionRowView");
    // Both delegates must be set before the row is used: Prepare makes cells through the first,
    // and SetData passes the second to each cell. A freshly copied row starts with neither,
    // because FreshOnCopy doesn't carry them over.
    rowView->SetViewDelegate(this);
    rowView->SetInternalCellDelegate(this);

    const int perRow = NumberOfCellsPerRow();
    rowView->Prepare(perRow);
    const int first = row * perRow;
    // The name covers the full width even for a short row: with 4 per row, row 2 is "Row 8 to 11"
    // although only 10 cells exist.
    view.setName("Row " + std::to_string(first) + " to " + std::to_string(first + perRow - 1));
    const int total = TotalCells();
    // With 10 cells at 4 per row, row 2 fills columns 0 and 1 and leaves the other two as Prepare
    // hid them.
    for (int i = 0; i < perRow && first + i < total; ++i)
        rowView->SetData(i, _dataSource.value ? _dataSource.value->GetData(*this, first + i) : std::any{});
    return view;
}

CollectionCellView& CollectionViewController::GetCellView() {
    if (!cellViewTemplate) throw std::logic_error("CollectionViewController on \"" + gameObject().name() + "\" has no cell template");
    // Made on its own (the template may sit under an inactive parent); the row parents it.
    engine::GameObject& copy = engine::Instantiate(*cellViewTemplate);
    copy.SetActive(true);
    // Asking for the base type lets any kind of cell serve as the template.
    auto* cell = copy.GetComponent<CollectionCellView>();
    if (!cell) throw std::logic_error("the cell template \"" + cellViewTemplate->name() + "\" has no CollectionCellView");
    return *cell;
}

void CollectionViewController::OnNeedRefreshAllCells() {
    if (!scroller) return;
    // Redraws from the data the cells already hold, without calling GetData, so a changed
    // catalogue needs ReloadData instead. Rows without a view are skipped.
    const int first = scroller->firstShownCell();
    for (int row = first; row < first + scroller->shownCellCount(); ++row)
        if (engine::GameObject* view = scroller->ViewForCell(row))
            if (auto* rowView = view->GetComponent<CollectionRowView>()) rowView->RefreshCellView();
}

}  // namespace rr
