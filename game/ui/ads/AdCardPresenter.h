#pragma once
// AdCardPresenter: what the player sees of an ad. While the ad network shows an interstitial or a
// rewarded video, a full-screen card above everything (made when the ad begins, so it is the
// newest canvas root and drawn last, and kept across scene switches): what kind of ad, a
// countdown and a close button — for a rewarded video only once the countdown is over. The game
// is paused beneath it (time scale 0, the playing sounds paused) and resumed exactly as it was
// when the card closes. A banner is a strip at the bottom (or top) of the screen.
// Listens to: the simulated network's presentation events (on the ad layer's object, found once
// the ad layer has started); tells it when the player pressed close. With autoWatch (headless
// runs) the player watches every ad to the end and presses close as soon as the countdown allows.
// Does not: decide anything about ads, or ask the ad layer for anything but where its network is.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/ads/sim/SimAdNetwork.h"
#include "game/ui/shared/PausedGame.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace rr {

class AdCardPresenter final : public engine::Component {
    RR_COMPONENT(AdCardPresenter)

public:
    /// Presses close by itself once the countdown allows it.
    bool autoWatch = true;

    AdCardPresenter() = default;
    /// A copy starts unconnected and shows nothing.
    AdCardPresenter(const AdCardPresenter& other) : engine::Component(other), autoWatch(other.autoWatch) {}

    /// The card on screen, or null.
    engine::GameObject* card() const { return _card.get(); }
    engine::Button* closeButton() const { return _close.get(); }
    engine::GameObject* bannerStrip() const { return _banner.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Connect(SimAdNetwork& sdk);
    void ShowCard(const SimAdNetwork::Presentation& presentation);
    void HideCard();
    void ShowBanner(const SimAdNetwork::Banner& banner);
    void HideBanner();

    engine::Ref<SimAdNetwork> _sdk;
    std::vector<engine::Connection> _listeners;
    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::GameObject> _banner;
    bool _rewarded = false;

    PausedGame _paused;  // the game under the card
};

}  // namespace rr
