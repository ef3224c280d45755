#pragma once
// CrossPromotionPresenter: draws the promotions of the cross promotion over the game's own screens.
// A full-screen or rewarded promotion is a card above everything (the newest canvas root, kept
// across scene switches) with the promoted game's picture and title, a "Play now" button (a click,
// reported to the plugin) and a close button — for a rewarded one only after its countdown, in
// real time, since the game is paused beneath the card. A banner is a strip at the bottom with its
// own close button.
// Pictures come from pictureLoader (URL -> sprite name, empty for none); until it answers, and
// when it has nothing, one of the fallback sprites shows.
// Listens to: InHouseCrossPromotionHelper::promotionShown (the helper on this object, else the
// single instance once there is one); tells the helper when the player closed or clicked.
// Does not: fetch pictures itself, or decide when to promote anything.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/crosspromo/CrossPromotionAd.h"
#include "game/ui/shared/PausedGame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace rr {

class InHouseCrossPromotionHelper;

class CrossPromotionPresenter final : public engine::Component {
    RR_COMPONENT(CrossPromotionPresenter)

public:
    using SpriteCallback = std::function<void(const std::string& spriteName)>;
    using PictureLoader = std::function<void(const std::string& url, SpriteCallback done)>;

    /// Where promotion pictures come from; none: the fallback sprites only.
    PictureLoader pictureLoader;
    /// Shipped pictures, one chosen by the promoted game's title.
    std::vector<std::string> fallbackSprites{"PromoFallback1", "PromoFallback2", "PromoFallback3"};

    CrossPromotionPresenter() = default;
    /// A copy keeps the settings and starts unconnected.
    CrossPromotionPresenter(const CrossPromotionPresenter& other)
        : engine::Component(other), pictureLoader(other.pictureLoader), fallbackSprites(other.fallbackSprites) {}

    void Connect(InHouseCrossPromotionHelper& helper);

    engine::GameObject* card() const { return _card.get(); }
    engine::Button* closeButton() const { return _close.get(); }
    engine::Button* playButton() const { return _play.get(); }
    engine::GameObject* bannerStrip() const { return _banner.get(); }
    engine::Button* bannerCloseButton() const { return _bannerClose.get(); }
    /// The sprite the card's (or else the banner's) picture shows.
    std::string pictureSprite() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const CrossPromotionAd& ad);
    void ShowCard(const CrossPromotionAd& ad);
    void HideCard();
    void ShowBanner(const CrossPromotionAd& ad);
    void HideBanner();
    engine::Image& Picture(engine::GameObject& holder, const CrossPromotionAd& ad);
    std::string FallbackFor(const std::string& title) const;

    engine::Ref<InHouseCrossPromotionHelper> _helper;
    engine::Connection _listener;
    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::Image> _cardPicture;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::Button> _play;
    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::Image> _bannerPicture;
    engine::Ref<engine::Button> _bannerClose;
    CrossPromotionAd::Kind _cardKind = CrossPromotionAd::Kind::Full;
    double _countdownLeft = 0.0;
    PausedGame _pause;
};

}  // namespace rr
