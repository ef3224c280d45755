/*
 * Feeds the scrolled shop list from the catalogue and switches the screen through its canvas
 * group. Awake registers this object as the list's data source and starts hidden; Show reloads the
 * list before making it visible. The list then asks for the number of cells, their sizes and their
 * views, and the item cells take over from there. The catalogue is looked up again for each
 * answer, so no copy here can go stale.
 */
#include "game/ui/shop/ShopScrollViewcontroller.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/core/SingletonMono.h"
#include "game/data/ShopData.h"
#include "game/ui/shop/ShopContentCellView.h"

#include <stdexcept>
#include <string>

namespace rr {
namespace {

// Measured on the template, so a size is known before a cell exists; a missing template or
// RectTransform gives 0.
float TemplateHeight(const engine::GameObject* cellTemplate) {
    const auto* rect = cellTemplate ? cellTemplate->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->rect().size().y : 0.0f;
}

// Points into the ShopData instance, or is null when there is none; use it at once and do not
// store it.
const std::vector<std::shared_ptr<const ShopContent>>* Catalogue() {
    const ShopData* shop = SingletonMono<ShopData>::Instance();
    return shop ? &shop->listShopContent : nullptr;
}

}  // namespace

void ShopScrollViewcontroller::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasGroup", canvasGroup);
    v.Reference("scroller", scroller);
    v.Reference("headerCellTemplate", headerCellTemplate);
    v.Reference("itemCellTemplate", itemCellTemplate);
    v.Reference("btnClose", btnClose);
}

void ShopScrollViewcontroller::Awake() {
    if (scroller) scroller->SetDataSource(this);
    if (btnClose) _close = btnClose->onClick.AddListener([this] { ActionBtnClose(); });
    if (btnClose) btnClose->cancel = true;  // Escape or pad B closes the shop
    Hide();
}

void ShopScrollViewcontroller::OnDestroy() { _close.Disconnect(); }

void ShopScrollViewcontroller::Show() {
    if (scroller) scroller->ReloadData();
    SetShown(true);
}

void ShopScrollViewcontroller::Hide() { SetShown(false); }

// The three values change together, since an invisible group that still blocked raycasts would
// swallow taps meant for the screen beneath.
void ShopScrollViewcontroller::SetShown(bool shown) {
    if (!canvasGroup) return;
    canvasGroup->alpha = shown ? 1.0f : 0.0f;
    canvasGroup->interactable = shown;
    canvasGroup->blocksRaycasts = shown;
}

bool ShopScrollViewcontroller::isShown() const { return canvasGroup && canvasGroup->alpha > 0.0f && canvasGroup->interactable; }

int ShopScrollViewcontroller::NumberOfCells(const engine::ScrollList&) {
    // One more than the catalogue: cell 0 is the heading, so counting only the items would leave
    // the last item without a cell.
    const auto* items = Catalogue();
    // Three items give 4 cells; without a catalogue the heading still stands alone.
    return items ? static_cast<int>(items->size()) + 1 : 1;
}

float ShopScrollViewcontroller::CellSize(const engine::ScrollList&, int index) {
    return TemplateHeight(index == 0 ? headerCellTemplate : itemCellTemplate);
}

engine::GameObject& ShopScrollViewcontroller::CellView(engine::ScrollList& list, int index) {
    engine::GameObject* cellTemplate = index == 0 ? headerCellTemplate : itemCellTemplate;
    // The result is a reference, so there is no empty view to return and a wrong scene setup ends
    // in an exception.
    if (!cellTemplate) throw std::logic_error("ShopScrollViewcontroller on \"" + gameObject().name() + "\" lacks a cell template");
    engine::GameObject& view = list.DequeueView(*cellTemplate);
    if (index == 0) {
        view.setName("Header");
        return view;
    }
    view.setName("Item " + std::to_string(index - 1));
    auto* cell = view.GetComponent<ShopContentCellView>();
    if (!cell) throw std::logic_error("the item template \"" + cellTemplate->name() + "\" has no ShopContentCellView");
    const auto* items = Catalogue();
    // Cell 1 shows item 0. An index past the end gives the cell a null item, which RefreshCellView
    // accepts.
    const auto at = static_cast<std::size_t>(index - 1);
    cell->SetData(items && at < items->size() ? (*items)[at] : nullptr);
    cell->RefreshCellView();
    return view;
}

}  // namespace rr
