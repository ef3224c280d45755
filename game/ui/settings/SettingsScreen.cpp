/*
 * Builds the settings card in code when opened and tears it down when closed. Taps change values
 * through SettingsService rather than on the card; the service's change event then calls Refresh,
 * which rewrites the texts and switch colours. Build records buttons and value texts by name, and
 * Refresh and the lookups find them there. While the card is open over a level, the game is paused
 * and the runner's controls are locked, and Close undoes both.
 */
#include "game/ui/settings/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerEntity.h"
#include "game/settings/SettingsService.h"
#include "game/ui/shared/CodeBuiltUi.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace rr {
namespace {

constexpr glm::vec4 kCover{0.04f, 0.05f, 0.10f, 0.92f};
constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.30f, 1.0f};
constexpr glm::vec4 kRow{0.19f, 0.23f, 0.41f, 1.0f};
constexpr glm::vec4 kButton{0.92f, 0.92f, 0.96f, 1.0f};
constexpr glm::vec4 kOn{0.35f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec4 kButtonText{0.10f, 0.10f, 0.14f, 1.0f};
constexpr float kRowHeight = 170.0f;

// An element anchored at one point of its parent.
engine::GameObject& Element(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size) {
    return ui::Element(name, parent, anchor, anchor, position, size);
}

using ui::Label;

// Rounded rather than cut, so a float lying just under a whole percentage, such as 69.99999, still
// shows as 70%.
std::string Percent(float volume) { return fmt::format("{}%", static_cast<int>(std::lround(volume * 100.0f))); }

// The next volume step up or down from `volume`, on the 10 % grid (a value between steps goes to
// the nearest step in that direction).
float Stepped(float volume, int direction) {
    // The small tolerance absorbs float error. If 0.3 divided by the step came out as 2.9999998, a
    // bare floor plus one would give 3 again and the tap would change nothing; with it the result
    // is 4, so 0.4. From 0.75, up gives 0.8 and down gives 0.7. The result is not clamped here.
    const float steps = volume / SettingsScreen::kVolumeStep;
    const float at = direction > 0 ? std::floor(steps + 1e-3f) + 1.0f : std::ceil(steps - 1e-3f) - 1.0f;
    return at * SettingsScreen::kVolumeStep;
}

}  // namespace

void SettingsScreen::Open() {
    // A second call while open would build another card and lose track of the first.
    if (isOpen()) return;
    engine::Engine& engine = gameObject().engine();
    // Over a level the game holds still, and the runner's controller would take the card's taps
    // as touches on the level.
    const std::vector<GameplayComposer*> levels = engine.FindObjectsOfType<GameplayComposer>();
    if (!levels.empty()) _paused.Pause(engine);
    for (GameplayComposer* level : levels) {
        PlayerEntity* runner = level->playerEntity();
        PlayerController* controller = runner ? runner->playerController() : nullptr;
        // Controllers that are already locked are left out of _locked, so Close does not release a
        // lock that something else had set.
        if (!controller || controller->isControlLocked) continue;
        controller->isControlLocked = true;
        _locked.emplace_back(controller);
    }
    // Must come before Refresh, which writes through the button and value lists filled here.
    Build();
    if (SettingsService* service = SettingsService::Instance()) {
        _changed = service->OnChanged.AddListener([this](const PlayerSettings& now, const PlayerSettings&) { Refresh(now); });
        // Fills in the values at once, since the listener above runs only on a later change.
        // Without a service the value texts stay empty.
        Refresh(service->settings());
    }
}

// Also called from OnDestroy, so it has to cope with there being no card.
void SettingsScreen::Close() {
    if (engine::GameObject* card = _card.get()) engine::Destroy(*card);
    _card = nullptr;
    // These lists refer to children of the destroyed card. They are emptied so that lookups find
    // nothing and the next Build does not add duplicates.
    _buttons.clear();
    _values.clear();
    _changed.Disconnect();
    // A level may have gone while the card was open, so each controller is checked before it is
    // unlocked.
    for (const engine::Ref<PlayerController>& controller : _locked)
        if (PlayerController* c = controller.get()) c->isControlLocked = false;
    _locked.clear();
    _paused.Resume();
}

void SettingsScreen::OnDestroy() {
    // The card is a separate object that outlives scene loads, so it, the pause and the locks are
    // released here, before the singleton's own teardown.
    Close();
    SingletonMono<SettingsScreen>::OnDestroy();
}

// Finds a button by the name given to AddButton, such as "Close", "MusicUp" or "Fullscreen"; null
// for an unknown name or when the card is closed.
engine::Button* SettingsScreen::button(const std::string& name) const {
    for (const Named& named : _buttons)
        if (named.name == name) return named.button.get();
    return nullptr;
}

// Returns the text beside a stepper or on a switch, looked up by row key, not by the visible
// title: "Offset", not "Audio offset". Empty if there is no such row.
std::string SettingsScreen::shown(const std::string& row) const {
    for (const Value& value : _values)
        if (value.row == row && value.text) return value.text->text;
    return {};
}

void SettingsScreen::Build() {
    engine::GameObject& card = engine::GameObject::Create("SettingsScreen");
    auto& cover = card.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners stretch the cover over its whole area.
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    cover.sortingOrder = kSortingOrder;
    auto& coverImage = card.AddComponent<engine::Image>();
    coverImage.color = kCover;
    coverImage.raycastTarget = true;  // takes every tap off the screens below
    // The card survives scene loads, so it goes away only when it is destroyed explicitly, as
    // Close does.
    engine::DontDestroyOnLoad(card);
    _card = card;

    engine::GameObject& panel = Element("Panel", &card.transform(), {0.5f, 0.5f}, {0, 0}, {980, 1500});
    panel.AddComponent<engine::Image>().color = kPanel;
    Label(Element("Title", &panel.transform(), {0.5f, 1}, {0, -110}, {700, 130}), "Settings", 96);
    AddButton(panel, "Close", "X", {400, 650}, {130, 130}, [this] { Close(); }).cancel = true;  // Escape, a pad's B

    // Rows are placed from the top down by subtracting kRowHeight: 420, 250, 80, -90 and so on to
    // -600. Bands are 140 high, which leaves a gap of 30. The panel reaches down to -750, so
    // another row at -770 would fall outside it.
    float y = 420;
    // The service is looked up on each tap, and the handler does not touch the value text; that is
    // redrawn when the service reports the change.
    StepperRow(panel, y, "Music", "Music", [](int d) {
        if (SettingsService* s = SettingsService::Instance()) s->SetMusicVolume(Stepped(s->settings().musicVolume, d));
    });
    StepperRow(panel, y -= kRowHeight, "Effects", "Effects", [](int d) {
        if (SettingsService* s = SettingsService::Instance()) s->SetEffectsVolume(Stepped(s->settings().effectsVolume, d));
    });
    StepperRow(panel, y -= kRowHeight, "Offset", "Audio offset", [](int d) {
        if (SettingsService* s = SettingsService::Instance()) s->StepAudioOffset(d);
    });
    y -= kRowHeight;
    engine::Button& calibrateButton = AddButton(panel, "Calibrate", "Calibrate", {0, y}, {520, 130}, [this] {
        if (calibrate) calibrate();
    });
    // Read once while building: a calibrate callback assigned after the card opens does not enable
    // the button until the next Open.
    calibrateButton.interactable = static_cast<bool>(calibrate);
    if (!calibrate) calibrateButton.gameObject().GetComponent<engine::Image>()->color = {0.55f, 0.57f, 0.65f, 1.0f};
    SwitchRow(panel, y -= kRowHeight, "Fullscreen", "Fullscreen", [] {
        if (SettingsService* s = SettingsService::Instance()) s->ToggleFullscreen();
    });
    SwitchRow(panel, y -= kRowHeight, "ReducedMotion", "Reduced motion", [] {
        if (SettingsService* s = SettingsService::Instance()) s->SetReducedMotion(!s->settings().reducedMotion);
    });
    SwitchRow(panel, y -= kRowHeight, "ShowFrameRate", "Show frame rate", [] {
        if (SettingsService* s = SettingsService::Instance()) s->SetShowFrameRate(!s->settings().showFrameRate);
    });
}

// Creates the button with its caption as first child and records it under name. Refresh and
// button() search by that name, so it must be unique on the card.
engine::Button& SettingsScreen::AddButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                          glm::vec2 position, glm::vec2 size, std::function<void()> press) {
    engine::GameObject& object = Element(name, &parent.transform(), {0.5f, 0.5f}, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.color = kButton;
    image.raycastTarget = true;
    auto& button = object.AddComponent<engine::Button>();
    // The caption is the only child added here, and SwitchRow relies on finding it at index 0.
    engine::GameObject& text = Element("Label", &object.transform(), {0.5f, 0.5f}, {0, 0}, size);
    engine::Text& caption = Label(text, label, 64);
    caption.color = kButtonText;
    caption.shadow = false;
    button.onClick.AddListener(std::move(press));
    _buttons.push_back({name, button});
    return button;
}

// A row with minus and plus buttons around a value text. Row is the key: it names the band and the
// value entry, and "Down" or "Up" is added for the buttons. For "Music" these are "MusicRow",
// "MusicDown" and "MusicUp".
void SettingsScreen::StepperRow(engine::GameObject& panel, float y, const std::string& row, const std::string& title,
                                std::function<void(int)> step) {
    engine::GameObject& band = Element(row + "Row", &panel.transform(), {0.5f, 0.5f}, {0, y}, {900, 140});
    band.AddComponent<engine::Image>().color = kRow;
    engine::Text& name = Label(Element("Name", &band.transform(), {0, 0.5f}, {200, 0}, {380, 120}), title, 54);
    name.shadow = false;
    // Each button keeps its own copy of step and passes only a direction, -1 or +1; the size of
    // the change is decided by the handler.
    AddButton(band, row + "Down", "-", {80, 0}, {120, 110}, [step] { step(-1); });
    engine::Text& value = Label(Element("Value", &band.transform(), {0.5f, 0.5f}, {220, 0}, {200, 120}), "", 58);
    _values.push_back({row, value});
    AddButton(band, row + "Up", "+", {380, 0}, {120, 110}, [step] { step(+1); });
}

// A row whose single button both shows and flips the state. The button is named exactly like the
// row, which lets Refresh colour it using the same key as its text.
void SettingsScreen::SwitchRow(engine::GameObject& panel, float y, const std::string& row, const std::string& title,
                               std::function<void()> flip) {
    engine::GameObject& band = Element(row + "Row", &panel.transform(), {0.5f, 0.5f}, {0, y}, {900, 140});
    band.AddComponent<engine::Image>().color = kRow;
    engine::Text& name = Label(Element("Name", &band.transform(), {0, 0.5f}, {260, 0}, {500, 120}), title, 54);
    name.shadow = false;
    engine::Button& toggle = AddButton(band, row, "", {300, 0}, {220, 110}, std::move(flip));
    // The button's own caption serves as the value text. It starts empty and gets "On" or "Off"
    // from Refresh.
    _values.push_back({row, *toggle.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::Text>()});
}

// Rewrites all rows from the given settings instead of working out what changed. The keys here
// must match those passed in Build, as a name that is not found is silently skipped.
void SettingsScreen::Refresh(const PlayerSettings& settings) {
    const auto set = [this](const std::string& row, const std::string& text) {
        for (Value& value : _values)
            if (value.row == row && value.text) value.text->text = text;
    };
    const auto flag = [this, &set](const std::string& row, bool on) {
        set(row, on ? "On" : "Off");
        if (engine::Button* b = button(row)) b->gameObject().GetComponent<engine::Image>()->color = on ? kOn : kButton;
    };
    set("Music", Percent(settings.musicVolume));
    set("Effects", Percent(settings.effectsVolume));
    set("Offset", fmt::format("{} ms", settings.audioOffsetMs));
    flag("Fullscreen", settings.fullscreen);
    flag("ReducedMotion", settings.reducedMotion);
    flag("ShowFrameRate", settings.showFrameRate);
}

}  // namespace rr
