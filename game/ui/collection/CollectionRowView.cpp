/*
 * Keeps the cells of one grid row and lays them out as fractions of the row's width. For each fill
 * the grid sets both delegates, calls Prepare, then calls SetData for each occupied column. Cells
 * are never removed, so a reused row makes new ones only when it needs more than it has.
 */
#include "game/ui/collection/CollectionRowView.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/collection/CollectionCellView.h"
#include "game/ui/collection/ICollectionRowViewDelegate.h"

#include <string>

namespace rr {

void CollectionRowView::Fields(engine::FieldVisitor& v) { v.Internal("internalCells", internalCells); }

void CollectionRowView::Prepare(int numberOfCellsPerRow) {
    // Without a view delegate no cells are made, and SetData later ignores the missing indices.
    while (static_cast<int>(internalCells.size()) < numberOfCellsPerRow && _viewDelegate.value) {
        CollectionCellView& cell = _viewDelegate.value->GetCellView();
        cell.transform().SetParent(&transform(), false);
        internalCells.push_back(&cell);
    }
    // Equal columns across the row; the template's size beyond the anchors stays as the gap.
    const float columns = static_cast<float>(numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 1);
    for (std::size_t i = 0; i < internalCells.size(); ++i) {
        CollectionCellView* cell = internalCells[i];
        cell->gameObject().setName("Cell " + std::to_string(i));
        if (auto* rect = cell->gameObject().GetComponent<engine::RectTransform>()) {
            const float at = static_cast<float>(i);
            // With 4 columns, cell 1 spans 0.25 to 0.5. Cells left from a wider use land beyond
            // 1.0 but stay hidden.
            rect->anchorMin = {at / columns, 0.0f};
            rect->anchorMax = {(at + 1.0f) / columns, 1.0f};
            rect->anchoredPosition = {0.0f, 0.0f};
        }
        // Clears what an earlier use of the row showed; SetData turns the filled cells back on.
        cell->SetVisible(false);
    }
}

void CollectionRowView::SetData(int internalCellIndex, const std::any& data) {
    if (internalCellIndex < 0 || internalCellIndex >= static_cast<int>(internalCells.size())) return;
    CollectionCellView* cell = internalCells[static_cast<std::size_t>(internalCellIndex)];
    cell->SetVisible(true);
    cell->SetDelegate(_internalCellDelegate.value);
    cell->SetData(data);
}

void CollectionRowView::RefreshCellView() {
    engine::Log::Info("Row RefreshCellView");
    // Includes hidden cells, so a cell kind has to cope with a refresh before it has had data.
    for (CollectionCellView* cell : internalCells) cell->RefreshCellView();
}

}  // namespace rr
