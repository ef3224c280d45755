#pragma once
// CalibrationPresenter: the audio offset screen. A card over everything plays a steady click
// (ClickTrack, looped through the mixer) and asks the player to tap on each beat: a touch or click
// anywhere above the buttons, or any key but Escape (Space and the letters come as typed text);
// one tap a frame at most, so a key that also types is not counted twice. The game's sounds pause.
// Each tap is stamped with the click's own clock, what the device has played, never the frame
// clock; the taps counted, the offset and its spread show live (OffsetEstimator). A flash drawn at
// every beat moved by the offset (the estimate once there is one, else the offset in use) lets the
// player see whether picture and sound agree.
//   "Use this offset"  once the estimate is trusted: onOffsetChosen(ms), then the card closes
//   "Try again"        forgets the taps and starts the click from the top
//   "X" / Escape       closes without choosing
// Tells: onOffsetChosen, the only way out with a value; who opens it (the settings screen) stores it.
// Does not: store the offset or apply it to a level (GameplayComposer::SetAudioOffset does).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/calibration/ClickTrack.h"
#include "game/calibration/OffsetEstimator.h"
#include "game/ui/shared/PausedGame.h"

#include <functional>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace rr {

class CalibrationPresenter final : public engine::Component {
    RR_COMPONENT(CalibrationPresenter)

public:
    static constexpr int kSortingOrder = 950;  ///< over the screens it is opened from, the settings too
    /// Canvas pixels from the bottom kept for the buttons: a touch there is not a tap on the beat.
    static constexpr float kButtonBand = 560.0f;

    /// Called with the chosen offset in milliseconds (> 0: the sound is heard late).
    std::function<void(int)> onOffsetChosen;
    /// The offset in use when the screen opened: the flash follows it until the taps say otherwise.
    int currentOffsetMs = 0;

    CalibrationPresenter() = default;
    /// A copy starts closed, with the settings only.
    CalibrationPresenter(const CalibrationPresenter& other)
        : engine::Component(other), onOffsetChosen(other.onOffsetChosen), currentOffsetMs(other.currentOffsetMs) {}

    /// Makes the screen over everything and starts the click.
    static CalibrationPresenter& Open(std::function<void(int)> onOffsetChosen, int currentOffsetMs);

    /// A tap on the beat, now on the click's clock.
    void Tap();
    void TryAgain();
    /// Chooses the estimate's offset when it is trusted (as the button does); false otherwise.
    bool UseOffset();
    void Close();

    const OffsetEstimate& estimate() const { return _estimate; }
    const std::vector<double>& taps() const { return _taps; }
    /// The click's clock: seconds of beat the device has played.
    double clickTime() const { return _clock.time(); }
    /// The offset the flash follows now, seconds.
    double flashOffset() const;
    bool flashOn() const { return _flashOn; }
    engine::Button* useButton() const { return _use.get(); }
    engine::Button* tryAgainButton() const { return _tryAgain.get(); }
    engine::Button* closeButton() const { return _close.get(); }
    engine::AudioSource* clickSource() const { return _source.get(); }

    static constexpr double kFlashSeconds = 0.1;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ReadInput();
    void Show();

    ClickTrack _clock;
    std::vector<double> _taps;
    std::vector<double> _beats;  // reused every estimate
    OffsetEstimate _estimate;
    bool _flashOn = false;
    bool _closed = false;
    PausedGame _paused;  // the sounds that played when the screen opened

    engine::Ref<engine::AudioSource> _source;
    engine::Ref<engine::Text> _count, _offset, _spread, _verdict;
    engine::Ref<engine::Image> _flash;
    engine::Ref<engine::Button> _use, _tryAgain, _close;
};

}  // namespace rr
