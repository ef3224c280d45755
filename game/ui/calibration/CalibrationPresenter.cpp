/*
 * Runs the screen that measures how late the player hears the sound. Open creates the object, and
 * Awake builds the widgets, pauses the game and starts the looping click. Each Update first moves
 * the click's clock to the source's position, then reads input, then sets the flash; a tap is
 * stamped with that clock and the estimate is made anew from all taps since the last restart.
 * UseOffset hands a trusted estimate to the callback and closes; OnDestroy resumes the game.
 */
#include "game/ui/calibration/CalibrationPresenter.h"

#include "game/ui/shared/CodeBuiltUi.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace rr {
namespace {

using ui::Element;

engine::Text& Label(engine::Transform& parent, const std::string& name, float y, float size, const std::string& text) {
    auto& label = Element(name, &parent, {0.5f, 1}, {0.5f, 1}, {0, y}, {1000, size * 1.3f}).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    return label;
}

// One anchor serves as both minimum and maximum, which keeps the size fixed, while the label is
// stretched over the button. The image sits on the button's own object, where Show looks for it to
// change the colour.
engine::Button& ButtonAt(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& text, glm::vec4 colour) {
    engine::GameObject& object = Element(name, &parent, anchor, anchor, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = true;
    auto& label = Element("Label", &object.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = 62;
    label.color = {0.1f, 0.1f, 0.12f, 1.0f};
    label.shadow = false;
    return object.AddComponent<engine::Button>();
}

std::string VerdictWords(const OffsetEstimate& e) {
    switch (e.verdict) {
        case OffsetEstimate::Verdict::Trusted: return "Steady: this offset can be trusted";
        case OffsetEstimate::Verdict::TooFewTaps: return "Keep tapping on the beat";
        case OffsetEstimate::Verdict::TooSpread: return "The taps are scattered: keep tapping, or try again";
        case OffsetEstimate::Verdict::HalfABeatOff: return "Half a beat off: tap on the click, not between";
    }
    // Reached only by a value outside the four verdicts.
    return {};
}

}  // namespace

// Awake has already run when the two settings are assigned, so nothing on its path may depend on
// them. The button's handler and the flash read them later.
CalibrationPresenter& CalibrationPresenter::Open(std::function<void(int)> onOffsetChosen, int currentOffsetMs) {
    engine::GameObject& root = engine::GameObject::Create("Calibration");
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sortingOrder = kSortingOrder;
    auto& screen = root.AddComponent<CalibrationPresenter>();
    screen.onOffsetChosen = std::move(onOffsetChosen);
    screen.currentOffsetMs = currentOffsetMs;
    return screen;
}

void CalibrationPresenter::Awake() {
    // Made with the object, before the first frame: the card and the click are there at once.
    Build();
    _paused.Pause(gameObject().engine());  // the game's own sounds would blur the click
    // Comes last: it needs the source and the texts from Build, and a click started after the
    // pause is not among the sounds being paused.
    TryAgain();
}

// Resuming here rather than in Close also covers an object destroyed without Close.
void CalibrationPresenter::OnDestroy() { _paused.Resume(); }

void CalibrationPresenter::Build() {
    engine::Transform& root = transform();
    auto& backdrop = gameObject().AddComponent<engine::Image>();
    backdrop.color = {0.05f, 0.06f, 0.10f, 0.97f};
    backdrop.raycastTarget = true;  // the screens beneath take no tap meant for the beat

    Label(root, "Title", -170, 84, "Audio offset");
    auto& help = Label(root, "Help", -290, 46, "Tap (or press a key) on every click");
    help.color = {0.8f, 0.85f, 0.95f, 1.0f};

    // The flash: lit for a moment on every beat as the player hears it.
    engine::GameObject& flash = Element("Flash", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {420, 420});
    _flash = flash.AddComponent<engine::Image>();
    // The same faint alpha that Update gives the flash between beats.
    _flash->color = {1.0f, 0.85f, 0.3f, 0.12f};

    _count = Label(root, "Taps", -1180, 60, "");
    _offset = Label(root, "Offset", -1270, 72, "");
    _spread = Label(root, "Spread", -1360, 50, "");
    _verdict = Label(root, "Verdict", -1440, 44, "");
    _verdict->color = {0.8f, 0.85f, 0.95f, 1.0f};

    _use = ButtonAt(root, "Use", {0.5f, 0}, {0, 400}, {760, 150}, "Use this offset", {0.45f, 0.85f, 0.5f, 1.0f});
    _use->onClick.AddListener([this] { UseOffset(); });
    _tryAgain = ButtonAt(root, "TryAgain", {0.5f, 0}, {0, 210}, {760, 150}, "Try again", {0.92f, 0.92f, 0.95f, 1.0f});
    _tryAgain->onClick.AddListener([this] { TryAgain(); });
    _close = ButtonAt(root, "Close", {1, 1}, {-110, -110}, {140, 140}, "X", {0.92f, 0.92f, 0.95f, 1.0f});
    if (engine::Button* close = _close.get()) close->cancel = true;
    _close->onClick.AddListener([this] { Close(); });

    _source = gameObject().AddComponent<engine::AudioSource>();
    // The clip is generated at the audio device's own frequency.
    _source->setClip(ClickTrack::MakeClip(gameObject().engine().audio().frequency()));
    _source->setLoop(true);
}

// Taps, estimate, clock and sound restart together, because old taps stamped on the earlier run
// would be compared with the beats of the new one.
void CalibrationPresenter::TryAgain() {
    _taps.clear();
    _estimate = {};
    _clock.Reset();
    if (engine::AudioSource* source = _source.get()) {
        source->Stop();
        source->Play();
    }
    Show();
}

// The time is the one last set by Update, so a call from elsewhere is stamped with the latest
// followed position.
void CalibrationPresenter::Tap() {
    _taps.push_back(_clock.time());
    _clock.Beats(_beats);
    _estimate = OffsetEstimator::Estimate(_beats, _taps);
    Show();
}

bool CalibrationPresenter::UseOffset() {
    if (!_estimate.trusted()) return false;
    // Rounds to the nearest millisecond, halves away from zero: 37.5 becomes 38 and -37.5 becomes
    // -38.
    const int ms = static_cast<int>(std::lround(_estimate.offsetMs));
    // The callback runs before Close, while the screen still exists; it may be empty.
    if (onOffsetChosen) onOffsetChosen(ms);
    Close();
    return true;
}

// The flag makes a second call do nothing and stops Update from following the click or taking taps
// afterwards.
void CalibrationPresenter::Close() {
    if (_closed) return;
    _closed = true;
    if (engine::AudioSource* source = _source.get()) source->Stop();
    engine::Destroy(gameObject());
}

// A single kept tap is enough to switch from the offset in use to the estimate, trusted or not. 50
// ms gives 0.05.
double CalibrationPresenter::flashOffset() const {
    return (_estimate.kept > 0 ? _estimate.offsetMs : static_cast<double>(currentOffsetMs)) / 1000.0;
}

void CalibrationPresenter::Update() {
    if (_closed) return;
    // Must precede ReadInput, or a tap would carry the previous frame's time.
    if (engine::AudioSource* source = _source.get()) _clock.Follow(source->preciseTime());
    ReadInput();
    // The beat as heard is the beat played plus the offset: the flash lights then.
    const double heard = _clock.time() - flashOffset();
    // Time since the last heard beat. With an offset of 50 ms, a beat played at time t lights the
    // flash from t + 0.05 to t + 0.15 seconds. Before the first beat is heard the value of heard
    // is negative, and the check below keeps the flash dim.
    const double phase = heard - ClickTrack::kPeriod * std::floor(heard / ClickTrack::kPeriod);
    _flashOn = heard >= 0.0 && phase < kFlashSeconds;
    if (engine::Image* flash = _flash.get()) flash->color.w = _flashOn ? 1.0f : 0.12f;
}

void CalibrationPresenter::ReadInput() {
    const engine::Input& input = gameObject().engine().input();
    bool tapped = !input.inputString().empty();
    for (engine::Key key : input.keysDown()) {
        // Escape is the screen's way back: it presses the X (a close button, engine::UiFocus).
        if (key != engine::Key::Escape) tapped = true;
    }
    // A finger or the mouse going down above the buttons; the buttons take their own taps.
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current(gameObject().engine());
    const auto above = [&](glm::vec2 pixel) { return mapping.ToCanvas(pixel).y > kButtonBand; };
    for (const engine::Touch& touch : input.touches())
        if (touch.phase == engine::TouchPhase::Began && above(touch.position)) tapped = true;
    // The mouse is looked at only when no finger is on the screen.
    if (input.touchCount() == 0 && input.GetMouseButtonDown(0) && above(input.mousePosition())) tapped = true;
    if (tapped) Tap();  // one a frame: a key that also types, a click that is also a touch
}

void CalibrationPresenter::Show() {
    if (!_count) return;
    const int taps = static_cast<int>(_taps.size());
    _count->text = taps == 1 ? "1 tap" : fmt::format("{} taps", taps);
    // Shown before the first tap, and also when there are taps but the estimate kept none.
    if (_estimate.kept == 0) {
        _offset->text = "Offset: -";
        _spread->text = "";
        _verdict->text = "Listen, then tap on the click";
    } else {
        // The sign is always printed, so 12.3 reads "+12 ms": positive means heard late.
        _offset->text = fmt::format("Offset: {:+.0f} ms", _estimate.offsetMs);
        _spread->text = fmt::format("Spread: {:.0f} ms ({} of {} taps kept)", _estimate.spreadMs, _estimate.kept, _estimate.taps);
        _verdict->text = VerdictWords(_estimate);
    }
    if (engine::Button* use = _use.get()) {
        // Uses the same test as UseOffset, so the button is enabled exactly when pressing it would
        // succeed.
        use->interactable = _estimate.trusted();
        // Greyed until the offset can be trusted: the button shows whether it takes a tap.
        if (auto* image = use->gameObject().GetComponent<engine::Image>())
            image->color = use->interactable ? glm::vec4{0.45f, 0.85f, 0.5f, 1.0f} : glm::vec4{0.35f, 0.38f, 0.42f, 1.0f};
    }
}

}  // namespace rr
