/*
 * Fills one list cell from a shared catalogue item and turns a tap on it into a purchase request.
 * The list's data source calls SetData and then RefreshCellView whenever it hands the cell an
 * item. The click listener made in Awake reads the item held at the moment of the tap, so a change
 * of item needs no new connection.
 */
#include "game/ui/shop/ShopContentCellView.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonMono.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/ShopContent.h"

#include <string>

namespace rr {

void ShopContentCellView::Fields(engine::FieldVisitor& v) {
    v.Reference("goHeadGem", goHeadGem);
    v.Reference("txtTitle", txtTitle);
    v.Reference("goSubtitle", goSubtitle);
    v.Reference("txtSubtitle", txtSubtitle);
    v.Reference("goTailVideo", goTailVideo);
    v.Reference("button", button);
}

void ShopContentCellView::Awake() {
    if (button) _click = button->onClick.AddListener([this] { ActionOnCellClicked(); });
}

// The listener captures this, so it must not outlive the cell.
void ShopContentCellView::OnDestroy() { _click.Disconnect(); }

void ShopContentCellView::RefreshCellView() {
    // The cell may still show the icons of an earlier item, so they go off before the early return
    // and only those the new item needs come back.
    for (engine::GameObject* optional : {goHeadGem, goSubtitle, goTailVideo})
        if (optional) optional->SetActive(false);
    if (!shopContent) return;
    if (txtTitle) txtTitle->text = shopContent->title;
    engine::Log::Info(shopContent->title);
    if (shopContent->contentType == ShopContent::ContentType::GemPack && goHeadGem) goHeadGem->SetActive(true);
    if (shopContent->pricingModel == AContent::PricingModel::WatchAdToUnlock) {
        if (goTailVideo) goTailVideo->SetActive(true);
    } else {
        engine::Log::Warning(std::string("Not supported pricing model: ") + ToString(shopContent->pricingModel));
    }
    // A gemCount of 50 reads "+50"; with 0 the subtitle stays hidden.
    if (shopContent->gemCount > 0) {
        if (goSubtitle) goSubtitle->SetActive(true);
        if (txtSubtitle) txtSubtitle->text = "+" + std::to_string(shopContent->gemCount);
    }
}

void ShopContentCellView::ActionOnCellClicked() {
    if (!shopContent) return;
    PurchaseSystem* purchases = SingletonMono<PurchaseSystem>::Instance();
    if (!purchases) return;
    // The callback holds its own reference to the item and not the cell, so it still reports the
    // right purchase if the cell has since been given another item.
    std::shared_ptr<const ShopContent> item = shopContent;
    purchases->PurchaseContent(item, [item](PurchaseSystem::PurchaseStatus status, const std::optional<std::string>&) {
        using Status = PurchaseSystem::PurchaseStatus;
        if (status == Status::Success || status == Status::FailAlreadyPurchased)
            engine::Log::Info("Purchase success " + std::to_string(item->shopItemID) + " - " + item->title);
        else
            engine::Log::Warning("TODO: Handle buy song failed " + std::string(PurchaseSystem::StatusName(status)));
    });
}

}  // namespace rr
