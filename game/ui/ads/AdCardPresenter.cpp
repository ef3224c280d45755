#include "game/ui/ads/AdCardPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ads/AdHelper.h"
#include "game/ui/shared/CodeBuiltUi.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rr {
using ui::Element;
using ui::Label;

void AdCardPresenter::Update() {
    if (!_sdk) {
        _listeners.clear();
        // The network sits on the ad layer's object once the ad layer has started: a look at that
        // object each frame, not a search of the scene.
        AdHelper* ads = AdHelper::InstanceOrNull();
        if (SimAdNetwork* sdk = ads ? ads->gameObject().GetComponent<SimAdNetwork>() : nullptr) Connect(*sdk);
        return;
    }
    SimAdNetwork& sdk = *_sdk;
    if (!_card) return;
    // The countdown is over once the network has reported it (and paid a video's reward), not
    // when the clock says so: the network's update may come later in this frame.
    const bool over = sdk.IsCountdownOver();
    const double left = std::max(1.0, std::ceil(sdk.CountdownLeft()));
    if (_countdown) _countdown->text = over ? "" : std::to_string(static_cast<int>(left));
    if (over && _close && !_close->gameObject().activeSelf()) _close->gameObject().SetActive(true);
    if (autoWatch && over && _close && _close->gameObject().activeInHierarchy()) _close->Click();
}

void AdCardPresenter::Connect(SimAdNetwork& sdk) {
    _sdk = sdk;
    _listeners.push_back(sdk.presentationStarted.AddListener([this](const SimAdNetwork::Presentation& p) { ShowCard(p); }));
    _listeners.push_back(sdk.presentationEnded.AddListener([this] { HideCard(); }));
    _listeners.push_back(sdk.bannerShown.AddListener([this](const SimAdNetwork::Banner& b) { ShowBanner(b); }));
    _listeners.push_back(sdk.bannerHidden.AddListener([this] { HideBanner(); }));
}

void AdCardPresenter::OnDestroy() {
    for (engine::Connection& c : _listeners) c.Disconnect();
    _listeners.clear();
    HideCard();
    HideBanner();
}

void AdCardPresenter::ShowCard(const SimAdNetwork::Presentation& presentation) {
    HideCard();
    _rewarded = presentation.kind == SimAdNetwork::Presentation::Kind::RewardedVideo;
    _paused.Pause(gameObject().engine());
    // Made now, so it is the newest canvas root: drawn over every screen of every scene.
    engine::GameObject& card = Element("AdCard", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    card.AddComponent<engine::Image>().color = {0.05f, 0.05f, 0.09f, 0.97f};  // also takes every tap
    engine::DontDestroyOnLoad(card);
    _card = card;

    engine::GameObject& panel = Element("Panel", &card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 1100});
    panel.AddComponent<engine::Image>().color = _rewarded ? glm::vec4{0.20f, 0.45f, 0.85f, 1.0f}
                                                          : glm::vec4{0.85f, 0.45f, 0.20f, 1.0f};
    Label(Element("Kind", &panel.transform(), {0.5f, 1}, {0.5f, 1}, {0, -160}, {860, 120}),
          _rewarded ? "Rewarded video" : "Advertisement", 80);
    Label(Element("Note", &panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {860, 100}),
          _rewarded ? "Watch to the end for your reward" : "The game goes on after this ad", 44);
    _countdown = Label(Element("Countdown", &panel.transform(), {0.5f, 0}, {0.5f, 0}, {0, 200}, {400, 200}), "", 150);

    engine::GameObject& close = Element("Close", &card.transform(), {0.5f, 0}, {0.5f, 0}, {0, 260}, {520, 170});
    close.AddComponent<engine::Image>().color = {0.92f, 0.92f, 0.95f, 1.0f};
    auto& button = close.AddComponent<engine::Button>();
    engine::Text& closeLabel = Label(Element("Label", &close.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Close", 70);
    closeLabel.color = {0.1f, 0.1f, 0.12f, 1.0f};
    closeLabel.shadow = false;
    button.onClick.AddListener([this] {
        if (SimAdNetwork* sdk = _sdk.get()) sdk->PlayerClosed();
    });
    button.cancel = true;  // Escape or pad B closes the card, once it may be closed
    _close = button;
    // A rewarded video can be closed once it has played; an interstitial at once.
    close.SetActive(!_rewarded);
}

void AdCardPresenter::HideCard() {
    if (engine::GameObject* card = _card.get()) engine::Destroy(*card);
    _card = nullptr;
    _countdown = nullptr;
    _close = nullptr;
    _paused.Resume();
}

void AdCardPresenter::ShowBanner(const SimAdNetwork::Banner& banner) {
    HideBanner();
    const bool top = banner.place == SimAdNetwork::BannerPlace::Top;
    // The banner's size is in device points of a 360-point-wide screen; the canvas is 1080 wide.
    const float height = static_cast<float>(banner.height) * 3.0f;
    engine::GameObject& strip = Element("AdBanner", nullptr, {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f},
                                        {0, top ? -height / 2 : height / 2}, {0, height});
    strip.AddComponent<engine::Image>().color = {0.95f, 0.80f, 0.25f, 1.0f};
    engine::Text& label = Label(Element("Label", &strip.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Ad banner", 60);
    label.color = {0.15f, 0.1f, 0.05f, 1.0f};
    label.shadow = false;
    engine::DontDestroyOnLoad(strip);
    _banner = strip;
}

void AdCardPresenter::HideBanner() {
    if (engine::GameObject* strip = _banner.get()) engine::Destroy(*strip);
    _banner = nullptr;
}

}  // namespace rr
