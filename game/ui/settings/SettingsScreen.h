#pragma once
// SettingsScreen: the player's settings on one full-screen card over everything (made when it
// opens, so it is the newest canvas root and drawn last): music and effects volume in 10 % steps,
// the audio offset in 5 ms steps with a Calibrate button, and switches for fullscreen, reduced
// motion and the frame-rate meter; X closes it. Every press goes to the SettingsService at once, and
// the card shows the settings as they are (also when F11 changes one while it is open).
// Opened over a level it holds the game still (PausedGame) and keeps the runner's controller from
// the taps on it; closing puts both back as they were.
// Reached through SingletonMono (made on first use, kept across scenes).
// Does not: calibrate: Calibrate calls `calibrate`, which the game sets (the button cannot be
// pressed while it is empty).

#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"
#include "game/core/SingletonMono.h"
#include "game/ui/shared/PausedGame.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace rr {

class PlayerController;
struct PlayerSettings;

class SettingsScreen final : public SingletonMono<SettingsScreen> {
    RR_COMPONENT(SettingsScreen)

public:
    /// One press of a volume button.
    static constexpr float kVolumeStep = 0.1f;
    /// The canvas sorting order: over the screens, under the frame-rate meter and the console.
    static constexpr int kSortingOrder = 900;

    /// What the Calibrate button does (the calibration screen); the button is disabled while empty.
    std::function<void()> calibrate;

    SettingsScreen() = default;
    /// A copy starts closed.
    SettingsScreen(const SettingsScreen& other) : SingletonMono<SettingsScreen>(other), calibrate(other.calibrate) {}

    void Open();
    void Close();
    bool isOpen() const { return _card.get() != nullptr; }
    /// The card while open.
    engine::GameObject* card() const { return _card.get(); }
    /// A button of the open card by its name: "Close", "MusicDown", "MusicUp", "EffectsDown",
    /// "EffectsUp", "OffsetDown", "OffsetUp", "Calibrate", "Fullscreen", "ReducedMotion",
    /// "ShowFrameRate"; null when closed or unknown.
    engine::Button* button(const std::string& name) const;
    /// The value shown on a row ("Music", "Effects", "Offset", "Fullscreen", ...); empty when closed.
    std::string shown(const std::string& row) const;

protected:
    void OnDestroy() override;

private:
    struct Named {
        std::string name;
        engine::Ref<engine::Button> button;
    };
    struct Value {
        std::string row;
        engine::Ref<engine::Text> text;
    };

    void Build();
    void Refresh(const PlayerSettings& settings);
    engine::Button& AddButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                              glm::vec2 position, glm::vec2 size, std::function<void()> press);
    void StepperRow(engine::GameObject& panel, float y, const std::string& row, const std::string& title,
                    std::function<void(int)> step);
    void SwitchRow(engine::GameObject& panel, float y, const std::string& row, const std::string& title,
                   std::function<void()> flip);

    engine::Ref<engine::GameObject> _card;
    std::vector<Named> _buttons;
    std::vector<Value> _values;
    OwnedConnection _changed;
    PausedGame _paused;
    std::vector<engine::Ref<PlayerController>> _locked;  // controllers this screen locked
};

}  // namespace rr
