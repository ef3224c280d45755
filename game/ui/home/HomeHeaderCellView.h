#pragma once
// HomeHeaderCellView: the first cell of the home list: the gem counter, the free-gems video button
// ("+N", N = GameSetting::gemPerRewardAds), the character, shop and settings buttons, and the
// current song's cell, which plays it. It redraws the gem counter whenever a content is bought.
// The settings button opens the settings screen (SettingsScreen).
// Does not: open the shop itself: its button raises OnShopClicked, which the scene binds to the
// shop screen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace rr {

class AContent;
class AccountGemPresenter;
class HomeSongCellView;

class HomeHeaderCellView final : public engine::Component {
    RR_COMPONENT(HomeHeaderCellView)
public:
    engine::Ref<engine::Text> txtWatchAdsGems;
    engine::Ref<engine::RectTransform> tfCanvasCharacter;
    engine::Ref<engine::RectTransform> tfCanvasGem;
    engine::Ref<AccountGemPresenter> gemPresenter;
    engine::Ref<HomeSongCellView> currentSongCellView;

    /// The header's buttons; scene data.
    engine::Ref<engine::Button> btnWatchAds;
    engine::Ref<engine::Button> btnCharacter;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnShop;

    /// Raised by the shop button.
    engine::Event<> OnShopClicked;

    /// The source the free-gems video's gems are reported under.
    static constexpr const char* kFreeGemSource = "home_free_gem";

    void RefreshCellView();
    void ActionBtnWatchAdsClicked();
    void ActionBtnCharacterClicked();
    /// Opens the settings screen.
    void ActionBtnSettingClicked();
    void ActionBtnShopClicked() { OnShopClicked.Invoke(); }
    void RefreshGemView();
    void OnContentPurchased(const AContent& content);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _purchased;
    OwnedConnection _watchAds;
    OwnedConnection _character;
    OwnedConnection _setting;
    OwnedConnection _shop;
};

}  // namespace rr
