/*
 * Builds the promotion card and the banner strip as object trees at runtime and passes the
 * player's taps back to the helper that announced the promotion. Update looks for a helper until
 * it finds one, Connect subscribes to it, and each announcement then goes through Show to the card
 * path or the banner path. Each path hides its own previous instance before building, but neither
 * touches the other's, so a card and a banner can be up together. ShowCard sets the countdown, and
 * Update runs it down and reveals the close button. Built objects are held by Ref, so the code
 * tests them before use instead of assuming they still exist.
 */
#include "game/ui/crosspromo/CrossPromotionPresenter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rr {
namespace {

using Kind = CrossPromotionAd::Kind;

// `anchors` packs the minimum corner in x, y and the maximum corner in z, w. Where both corners
// agree, `size` is the object's own size; where they stretch, as with kWhole, it is added to the
// parent's extent, so {0, 0} fills the parent. A null parent makes the object a root.
engine::GameObject& Box(const std::string& name, engine::Transform* parent, glm::vec4 anchors, glm::vec2 position,
                        glm::vec2 size) {
    engine::GameObject& object = engine::GameObject::Create(name, parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {anchors.x, anchors.y};
    rect.anchorMax = {anchors.z, anchors.w};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

constexpr glm::vec4 kCentre{0.5f, 0.5f, 0.5f, 0.5f};
constexpr glm::vec4 kWhole{0.0f, 0.0f, 1.0f, 1.0f};

engine::Text& Caption(engine::GameObject& object, const std::string& text, float size, glm::vec4 colour) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = colour;
    label.shadow = false;
    return label;
}

// A coloured button with a caption, calling `pressed` when clicked.
engine::Button& LabelledButton(const std::string& name, engine::Transform& parent, glm::vec4 anchors,
                               glm::vec2 position, glm::vec2 size, glm::vec4 colour, const std::string& caption,
                               std::function<void()> pressed) {
    engine::GameObject& object = Box(name, &parent, anchors, position, size);
    object.AddComponent<engine::Image>().color = colour;
    auto& button = object.AddComponent<engine::Button>();
    // The label fills the button, and its font follows the button's height: 150 high gives 67.5,
    // 140 gives 63.
    Caption(Box("Label", &object.transform(), kWhole, {0, 0}, {0, 0}), caption, size.y * 0.45f,
            {0.08f, 0.08f, 0.1f, 1.0f});
    button.onClick.AddListener(std::move(pressed));
    return button;
}

}  // namespace

void CrossPromotionPresenter::Connect(InHouseCrossPromotionHelper& helper) {
    // Dropping the old subscription first means a second Connect leaves one listener, not two. The
    // listener captures `this`, which is why OnDestroy has to disconnect it as well.
    _listener.Disconnect();
    _helper = helper;
    _listener = helper.promotionShown.AddListener([this](const CrossPromotionAd& ad) { Show(ad); });
}

void CrossPromotionPresenter::Update() {
    // Runs on each frame without a live helper, so the helper may appear later than this
    // component, and the search starts again if it is destroyed. A helper on this object wins over
    // the single instance.
    if (!_helper) {
        InHouseCrossPromotionHelper* helper = gameObject().GetComponent<InHouseCrossPromotionHelper>();
        if (!helper && !InHouseCrossPromotionHelper::IsNull()) helper = InHouseCrossPromotionHelper::Instance();
        if (helper) Connect(*helper);
        return;
    }
    // Once the time has run out this returns early, so the close button is revealed by one frame
    // only. The test on `_card` also stops a value left over from a card that has been hidden.
    if (!_card || _cardKind != Kind::Reward || _countdownLeft <= 0.0) return;
    _countdownLeft -= gameObject().engine().time().unscaledDeltaTime;
    const bool over = _countdownLeft <= 0.0;
    // Rounding up keeps a number on screen until the end: 4.2 s left shows "5" and 0.3 s shows
    // "1". At zero the text is cleared, so "0" is not shown.
    if (_countdown) _countdown->text = over ? "" : std::to_string(static_cast<int>(std::ceil(_countdownLeft)));
    if (over && _close) _close->gameObject().SetActive(true);
}

// The card and the banner are roots kept across scene loads, not children of this object, so they
// would outlive it if they were not destroyed here. HideCard also resumes the game.
void CrossPromotionPresenter::OnDestroy() {
    _listener.Disconnect();
    HideCard();
    HideBanner();
}

std::string CrossPromotionPresenter::pictureSprite() const {
    if (const engine::Image* picture = _cardPicture.get()) return picture->sprite;
    if (const engine::Image* picture = _bannerPicture.get()) return picture->sprite;
    return "";
}

// The title's hash modulo the list size picks the entry, so a title keeps the same sprite
// throughout a run: with three sprites, a hash of 7 gives index 1, "PromoFallback2". The empty
// check also prevents a modulo by zero.
std::string CrossPromotionPresenter::FallbackFor(const std::string& title) const {
    if (fallbackSprites.empty()) return "";
    return fallbackSprites[std::hash<std::string>{}(title) % fallbackSprites.size()];
}

engine::Image& CrossPromotionPresenter::Picture(engine::GameObject& holder, const CrossPromotionAd& ad) {
    auto& image = holder.AddComponent<engine::Image>();
    // Set before the loader is called, so a loader that answers at once is not overwritten by the
    // fallback.
    image.sprite = FallbackFor(ad.title);
    if (pictureLoader && !ad.picture.empty())
        pictureLoader(ad.picture, [image = engine::Ref<engine::Image>(&image)](const std::string& sprite) {
            // The card may have closed meanwhile; no picture keeps the fallback.
            if (engine::Image* live = image.get(); live && !sprite.empty()) live->sprite = sprite;
        });
    return image;
}

// Any kind other than Banner becomes a card, so a newly added kind would land there too.
void CrossPromotionPresenter::Show(const CrossPromotionAd& ad) {
    if (ad.kind == Kind::Banner) ShowBanner(ad);
    else ShowCard(ad);
}

void CrossPromotionPresenter::ShowCard(const CrossPromotionAd& ad) {
    // Must come before the state below is set and before Pause: HideCard clears the card's
    // references and resumes the game, so calling it later would undo both.
    HideCard();
    _cardKind = ad.kind;
    // Other kinds get 0, which makes their close button visible from the start and keeps Update
    // from counting. A rewarded promotion with a countdown of 0 behaves the same way.
    _countdownLeft = ad.kind == Kind::Reward ? ad.countdown : 0;
    _pause.Pause(gameObject().engine());

    // Made now, so it is the newest canvas root: drawn over every screen of every scene.
    engine::GameObject& card = Box("PromotionCard", nullptr, kWhole, {0, 0}, {0, 0});
    card.AddComponent<engine::Image>().color = {0.03f, 0.04f, 0.08f, 0.96f};  // also takes every tap
    engine::DontDestroyOnLoad(card);
    _card = card;

    engine::GameObject& panel = Box("Panel", &card.transform(), kCentre, {0, 80}, {920, 1500});
    panel.AddComponent<engine::Image>().color = {0.14f, 0.16f, 0.26f, 1.0f};
    Caption(Box("Heading", &panel.transform(), {0.5f, 1, 0.5f, 1}, {0, -90}, {860, 90}),
            ad.kind == Kind::Reward ? "Watch to earn your reward" : "More games from us", 56,
            {0.75f, 0.8f, 0.95f, 1.0f});
    _cardPicture = Picture(Box("Picture", &panel.transform(), kCentre, {0, 170}, {800, 800}), ad);
    Caption(Box("Title", &panel.transform(), kCentre, {0, -330}, {860, 110}), ad.title, 84, {1, 1, 1, 1});
    _countdown = Caption(Box("Countdown", &panel.transform(), kCentre, {0, -450}, {300, 100}),
                         _countdownLeft > 0 ? std::to_string(static_cast<int>(std::ceil(_countdownLeft))) : "", 80,
                         {1.0f, 0.85f, 0.3f, 1.0f});
    // The button handlers run long after this call, so they capture a copy of the kind and not the
    // `ad` reference.
    const Kind kind = ad.kind;
    // The handler only reports the click; it does not take the card down or resume the game
    // itself.
    _play = LabelledButton("Play", panel.transform(), {0.5f, 0, 0.5f, 0}, {0, 120}, {560, 150},
                           {0.35f, 0.85f, 0.45f, 1.0f}, "Play now", [this, kind] {
                               if (InHouseCrossPromotionHelper* helper = _helper.get()) helper->PlayerClicked(kind);
                           });
    engine::Button& close = LabelledButton("Close", card.transform(), {0.5f, 0, 0.5f, 0}, {0, 140}, {420, 140},
                                           {0.92f, 0.92f, 0.95f, 1.0f}, "Close", [this, kind] {
                                               // The card is hidden and the game resumed before the
                                               // helper is told. If PlayerClosed led straight to
                                               // another promotion, this handler would not then
                                               // hide the new card.
                                               InHouseCrossPromotionHelper* helper = _helper.get();
                                               HideCard();
                                               if (helper) helper->PlayerClosed(kind);
                                           });
    close.cancel = true;
    _close = close;
    // A rewarded promotion can be closed once its countdown is over; a full-screen one at once.
    close.gameObject().SetActive(_countdownLeft <= 0.0);
}

// Can be called with no card up: Destroy is skipped, but the references are still cleared and
// Resume is still called. Clearing them here makes card() and the button accessors return null at
// once. `_countdownLeft` keeps its value, which Update ignores while `_card` is null.
void CrossPromotionPresenter::HideCard() {
    if (engine::GameObject* card = _card.get()) engine::Destroy(*card);
    _card = nullptr;
    _cardPicture = nullptr;
    _countdown = nullptr;
    _close = nullptr;
    _play = nullptr;
    _pause.Resume();
}

// Unlike the card, the banner does not pause the game.
void CrossPromotionPresenter::ShowBanner(const CrossPromotionAd& ad) {
    HideBanner();
    constexpr float kHeight = 200.0f;
    // Raising the strip by half its height, 100, puts its lower edge on the bottom of the screen.
    engine::GameObject& strip = Box("PromotionBanner", nullptr, {0, 0, 1, 0}, {0, kHeight / 2}, {0, kHeight});
    strip.AddComponent<engine::Image>().color = {0.14f, 0.16f, 0.26f, 1.0f};
    engine::DontDestroyOnLoad(strip);
    _banner = strip;
    _bannerPicture = Picture(Box("Picture", &strip.transform(), {0, 0.5f, 0, 0.5f}, {110, 0}, {170, 170}), ad);
    // The title spans the strip less 440 units and is shifted 40 to the right, leaving margins of
    // 260 on the left and 180 on the right. The picture ends at 195 and the close button begins
    // 160 from the right edge, so the title clears both.
    engine::Text& title = Caption(Box("Title", &strip.transform(), kWhole, {40, 0}, {-440, 0}), ad.title, 64, {1, 1, 1, 1});
    title.alignment = engine::Text::Alignment::Left;
    _bannerClose = LabelledButton("Close", strip.transform(), {1, 0.5f, 1, 0.5f}, {-90, 0}, {140, 140},
                                  {0.92f, 0.92f, 0.95f, 1.0f}, "X", [this] {
                                      InHouseCrossPromotionHelper* helper = _helper.get();
                                      HideBanner();
                                      if (helper) helper->PlayerClosed(Kind::Banner);
                                  });
    // A tap on the strip itself is a click on the promotion.
    auto& tap = strip.AddComponent<engine::Button>();
    tap.onClick.AddListener([this] {
        if (InHouseCrossPromotionHelper* helper = _helper.get()) helper->PlayerClicked(Kind::Banner);
    });
}

void CrossPromotionPresenter::HideBanner() {
    if (engine::GameObject* strip = _banner.get()) engine::Destroy(*strip);
    _banner = nullptr;
    _bannerPicture = nullptr;
    _bannerClose = nullptr;
}

}  // namespace rr
