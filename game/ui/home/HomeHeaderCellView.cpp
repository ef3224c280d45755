/*
 * Connects the header's buttons and the purchase event to the systems behind them and redraws the
 * header's parts. Awake makes the connections and OnDestroy drops them. An earned reward video
 * adds gems to the player record and then refreshes the whole header, while a purchase refreshes
 * the gem counter alone. In both cases the counter compares its own display with the balance, so
 * the header passes no amounts to it.
 */
#include "game/ui/home/HomeHeaderCellView.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameSetting.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/data/PurchaseSystem.h"
#include "game/services/AdsSystem.h"
#include "game/services/AnalyticService.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/gems/AccountGemPresenter.h"
#include "game/ui/home/HomeSongCellView.h"
#include "game/ui/settings/SettingsScreen.h"

#include <string>

namespace rr {
namespace {

constexpr ANALYTIC_MODULE kModule = ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER;

// The amount used both for the button's caption and for the reward paid. Without a settings
// instance it comes from a default-constructed GameSetting, so the button still shows a number.
std::int32_t GemsPerVideo() {
    const GameSetting* setting = GameSetting::Instance();
    return setting ? setting->gemPerRewardAds : GameSetting{}.gemPerRewardAds;
}

void LogEvent(std::string_view name) {
    if (auto* analytics = AnalyticService::Instance()) analytics->LogEvent(name, std::nullopt, kModule);
}

// Makes the rect fill its parent: the anchors sit on the parent's opposite corners, and with a
// zero sizeDelta the size equals the parent's, so a 1080 x 200 parent gives 1080 x 200.
void Stretch(engine::RectTransform* rect) {
    if (!rect) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, 0.0f};
}

}  // namespace

void HomeHeaderCellView::Fields(engine::FieldVisitor& v) {
    v.Reference("txtWatchAdsGems", txtWatchAdsGems);
    v.Reference("tfCanvasCharacter", tfCanvasCharacter);
    v.Reference("tfCanvasGem", tfCanvasGem);
    v.Reference("gemPresenter", gemPresenter);
    v.Reference("currentSongCellView", currentSongCellView);
    v.Reference("btnWatchAds", btnWatchAds);
    v.Reference("btnCharacter", btnCharacter);
    v.Reference("btnSetting", btnSetting);
    v.Reference("btnShop", btnShop);
}

// Any button may be missing from the scene data; its connection then stays empty.
void HomeHeaderCellView::Awake() {
    if (btnWatchAds) _watchAds = btnWatchAds->onClick.AddListener([this] { ActionBtnWatchAdsClicked(); });
    if (btnCharacter) _character = btnCharacter->onClick.AddListener([this] { ActionBtnCharacterClicked(); });
    if (btnSetting) _setting = btnSetting->onClick.AddListener([this] { ActionBtnSettingClicked(); });
    if (btnShop) _shop = btnShop->onClick.AddListener([this] { ActionBtnShopClicked(); });
    if (PurchaseSystem* purchases = SingletonMono<PurchaseSystem>::Instance())
        _purchased = purchases->OnContentPurchased.AddListener([this](const AContent& c) { OnContentPurchased(c); });
}

// The listeners capture a plain this, and the purchase system isn't owned by the header, so a
// purchase made later would otherwise call into a destroyed object.
void HomeHeaderCellView::OnDestroy() {
    _purchased.Disconnect();
    _watchAds.Disconnect();
    _character.Disconnect();
    _setting.Disconnect();
    _shop.Disconnect();
}

void HomeHeaderCellView::RefreshCellView() {
    RefreshGemView();
    if (txtWatchAdsGems) txtWatchAdsGems->text = "+" + std::to_string(GemsPerVideo());
    Stretch(tfCanvasCharacter.get());
    Stretch(tfCanvasGem.get());
    if (currentSongCellView) {
        const PlayerData* playerData = SingletonMono<PlayerData>::Instance();
        // Set before the cell refreshes, so that it draws the current song; without player data it
        // is cleared to null.
        currentSongCellView->songPlayedData = playerData ? playerData->currentSongPlayData : nullptr;
        currentSongCellView->RefreshCellView();
    }
}

void HomeHeaderCellView::RefreshGemView() {
    if (gemPresenter) gemPresenter->PlayEffectIfNeeded();
}

// The kind of content doesn't matter: if the balance hasn't grown, the counter starts no burst.
void HomeHeaderCellView::OnContentPurchased(const AContent&) { RefreshGemView(); }

void HomeHeaderCellView::ActionBtnWatchAdsClicked() {
    // Logged before the ads system is looked up, so the click is counted even when no video can be
    // offered.
    LogEvent("free_gem");
    AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
    if (!ads) return;
    // The answer comes after the video: the header may be gone by then.
    const engine::Ref<HomeHeaderCellView> self(this);
    ads->DoWatchRewardAds(RewardType::Ruby, [self](bool earned) {
        if (!earned) return;
        // The gems are added before the header is checked, so a player who has left the home
        // screen by then still gets them.
        if (PlayerData* playerData = SingletonMono<PlayerData>::Instance())
            playerData->playerRecord.AddGem(static_cast<float>(GemsPerVideo()), kFreeGemSource);
        if (HomeHeaderCellView* header = self.get()) header->RefreshCellView();
    });
}

void HomeHeaderCellView::ActionBtnSettingClicked() {
    LogEvent("settings");
    if (SettingsScreen* screen = SettingsScreen::Instance()) screen->Open();
}

void HomeHeaderCellView::ActionBtnCharacterClicked() {
    LogEvent("scene_select_character");
    if (SelectCharacterViewController* screen = SelectCharacterViewController::Instance()) screen->Show();
}

}  // namespace rr
