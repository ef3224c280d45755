// A level whose window goes away mid-song: the engine's application pause holds the music and the
// track, the finger held then is released, the overlay shows, and the player's next touch leads
// through the overlay's countdown back into play, in step with the music, to the song's end.

#include "tests/game/devtools/LevelTestRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MusicSystem.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rr {
namespace {

using test::LevelTestRig;
using State = GameplayComposer::State;

// The autopilot's finger, taken away while the window is away (as the window's input does on a
// focus loss: the fingers end as canceled) and put back where it was when the player returns.
class AwayInput final : public engine::InputSource {
public:
    explicit AwayInput(std::shared_ptr<engine::InputSource> pilot) : pilot_(std::move(pilot)) {}

    // Only sets the mode; the fingers change at the next Poll.
    void GoAway() { mode_ = Mode::Leaving; }
    void TouchAgain() { mode_ = Mode::Returning; }

    // The pilot is polled only in Present. In the other modes it stands still, and the fingers
    // come from what raw held at the moment of leaving.
    void Poll(engine::RawInput& raw) override {
        switch (mode_) {
            case Mode::Present: pilot_->Poll(raw); break;
            case Mode::Leaving:
                // Copied before the fingers are marked canceled, so the ones put back later are
                // live touches. raw still holds the previous poll's fingers here, as the pilot has
                // not been asked for new ones.
                held_ = raw.fingers;
                // The canceled fingers stay in the list for this one poll so the engine can report
                // their end; the next poll clears them.
                for (auto& f : raw.fingers) f.canceled = true;
                mode_ = Mode::Away;
                break;
            case Mode::Away: raw.fingers.clear(); break;
            case Mode::Returning:
                // Puts the saved fingers down for one poll, which is the player's touch; from the
                // next poll the pilot steers again.
                raw.fingers = held_;
                mode_ = Mode::Present;
                break;
        }
    }

private:
    // Leaving and Returning last one poll each and move on by themselves, while Present and Away
    // hold until the test calls a method.
    enum class Mode { Present, Leaving, Away, Returning };
    std::shared_ptr<engine::InputSource> pilot_;
    std::vector<engine::RawInput::Finger> held_;
    Mode mode_ = Mode::Present;
};

// The frame callback walks through the phases while the rig plays the song, gathering flags and
// times; most checks are made on these after the run.
TEST(ApplicationPause, ALevelHoldsStillWhileAwayAndResumesInStepAfterTheCountdown) {
    constexpr double kLeaveAt = 6.0;  // song seconds
    constexpr int kAwayFrames = 90;
    auto input = std::make_shared<AwayInput>(LevelTestRig::Pilot(AutoPilotMode::Perfect));
    SimulationOptions options;
    options.songID = 2;

    enum class Phase { Playing, Away, Back, Resumed } phase = Phase::Playing;
    int awayFrames = 0;
    double musicAtLeave = 0.0, trackAtLeave = 0.0, unscaledAtTouch = 0.0, countdownSeconds = 0.0;
    bool fingerCanceled = false, touchesLeftWhileAway = false, movedWhileAway = false, overlayWhileAway = false;
    bool playedDuringCountdown = false;
    std::vector<int> numbers;  // the countdown's numbers as they showed
    // Captures the locals by reference, so what it records can be read once Play has returned.
    options.onFrame = [&](const LevelSimulation& simulation) {
        GameplayComposer* c = simulation.composer();
        // In frames before the level is composed there is no presenter or music to look at.
        if (!c || !c->composed()) return;
        engine::Engine& engine = simulation.engine();
        PausePresenter& pause = *c->gamePresenter->pausePresenter;
        const double track = c->mapGenerator->transform().position().z;
        switch (phase) {
            case Phase::Playing:
                if (c->state() != State::Play || c->musicSystem->GetTime() < kLeaveAt) return;
                // Both positions are taken before the pause is set, so any later drift shows up as
                // a difference from them.
                musicAtLeave = c->musicSystem->GetTime();
                trackAtLeave = track;
                // Losing the window has two sides, and the test plays both: the input cancels its
                // fingers and the engine is told that the application is paused.
                input->GoAway();
                engine.SetApplicationPaused(true);
                phase = Phase::Away;
                return;
            case Phase::Away:
                for (int i = 0; i < engine.input().touchCount(); ++i)
                    fingerCanceled |= engine.input().GetTouch(i).phase == engine::TouchPhase::Canceled;
                // The first two frames away may still show the canceled finger on its way out;
                // from the third on no touch may be left.
                if (awayFrames > 1 && engine.input().touchCount() > 0) touchesLeftWhileAway = true;
                // Compared exactly, without a tolerance, because a held song and track must not
                // move at all. A single bad frame sets the flag for good.
                movedWhileAway |= c->musicSystem->IsPlaying() || c->musicSystem->GetTime() != musicAtLeave ||
                                  track != trackAtLeave || c->state() != State::Pause;
                // Assigned rather than gathered with |=, so it tells whether the overlay still
                // showed in the last frame away.
                overlayWhileAway = pause.canvasPause->activeSelf();
                if (++awayFrames < kAwayFrames) return;
                // Ending the application pause does not by itself resume the level; the touch put
                // down next starts the countdown, so the time is taken here.
                engine.SetApplicationPaused(false);
                input->TouchAgain();
                unscaledAtTouch = engine.time().unscaledTime;
                phase = Phase::Back;
                return;
            case Phase::Back:
                // Zero means no number is showing. A number stays up for many frames, so only
                // changes are stored: 3, 3, 2, 2, 1 becomes 3, 2, 1.
                if (pause.countdownNumber() != 0 && (numbers.empty() || numbers.back() != pause.countdownNumber()))
                    numbers.push_back(pause.countdownNumber());
                if (c->state() != State::Play) {
                    // Until the state is Play again the music must be silent and the track must
                    // stand where it was left.
                    playedDuringCountdown |= c->musicSystem->IsPlaying() || track != trackAtLeave;
                    return;
                }
                countdownSeconds = engine.time().unscaledTime - unscaledAtTouch;
                EXPECT_FALSE(pause.canvasPause->activeSelf());
                EXPECT_TRUE(c->musicSystem->IsPlaying());
                phase = Phase::Resumed;
                return;
            case Phase::Resumed: return;
        }
    };
    // The options go in with the callback already set, so this must come after the assignment
    // above.
    LevelTestRig rig(input, options);
    const SimulationResult& r = rig.Play();

    // Checked first and fatal: if the run ended in an earlier phase, the flags and times below
    // would be incomplete.
    ASSERT_EQ(phase, Phase::Resumed) << "the level never came back into play";
    EXPECT_TRUE(fingerCanceled) << "the finger held when the window went away was not released";
    EXPECT_FALSE(touchesLeftWhileAway);
    EXPECT_FALSE(movedWhileAway) << "the music or the track moved while the window was away";
    EXPECT_TRUE(overlayWhileAway);
    EXPECT_FALSE(playedDuringCountdown);
    EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));
    // The number counted from times the seconds per number, read from a default presenter so that
    // the test follows a change in either. The tolerance leaves room for the touch being seen only
    // at the next poll.
    const double expected = PausePresenter::kCountdownFrom * PausePresenter{}.countdownStepSeconds;
    EXPECT_NEAR(countdownSeconds, expected, 0.05);
    // Back in step: the perfect run still wins with every note, and the track met the music.
    ASSERT_EQ(r.outcome, SimulationResult::Outcome::Win) << r.error << " at note " << r.deathNoteIndex;
    // A note missed through the pause or the return would lower this count even if the level was
    // still won.
    EXPECT_EQ(r.notesCaught, LevelTestRig::CatchableNotes());
    EXPECT_LE(r.maxSyncError, 0.001f);
}

// The keyboard player's pause: Escape mid-song holds the level still as the window's going away
// does, and a second Escape leads through the countdown back into play.
TEST(ApplicationPause, EscapePausesALevelAndASecondEscapeResumesItAfterTheCountdown) {
    class EscapeKey final : public engine::InputSource {
    public:
        explicit EscapeKey(std::shared_ptr<engine::InputSource> pilot) : pilot_(std::move(pilot)) {}
        void Press() { press_ = true; }
        // The pilot is polled on every frame, even while paused, and Escape is added after its
        // keys. Clearing press_ makes each Press a single keystroke.
        void Poll(engine::RawInput& raw) override {
            pilot_->Poll(raw);
            if (press_) raw.keys.push_back(engine::Key::Escape);
            press_ = false;
        }

    private:
        std::shared_ptr<engine::InputSource> pilot_;
        bool press_ = false;
    };
    auto input = std::make_shared<EscapeKey>(LevelTestRig::Pilot(AutoPilotMode::Keyboard));
    SimulationOptions options;
    options.songID = 2;
    enum class Phase { Playing, Paused, CountingDown, Resumed } phase = Phase::Playing;
    int pausedFrames = 0;
    double musicAtPause = 0.0;
    bool movedWhilePaused = false, overlayShown = false;
    options.onFrame = [&](const LevelSimulation& simulation) {
        GameplayComposer* c = simulation.composer();
        if (!c || !c->composed()) return;
        PausePresenter& pause = *c->gamePresenter->pausePresenter;
        switch (phase) {
            case Phase::Playing:
                if (c->state() != State::Play || c->musicSystem->GetTime() < 6.0) return;
                // Takes effect at the next poll, so the level is not yet paused when this callback
                // returns.
                input->Press();
                phase = Phase::Paused;
                return;
            case Phase::Paused:
                // The first callback after the press is let pass, the second records the music
                // time, and those from the third on must match it.
                if (pausedFrames == 1) musicAtPause = c->musicSystem->GetTime();
                if (pausedFrames > 1)
                    movedWhilePaused |= c->state() != State::Pause || c->musicSystem->GetTime() != musicAtPause;
                // One frame with the overlay is enough here, as the flag is gathered over the
                // whole pause.
                overlayShown |= pause.canvasPause->activeSelf();
                // On the sixtieth paused frame the second Escape is sent, and the wait for Play
                // begins.
                if (++pausedFrames < 60) return;
                input->Press();
                phase = Phase::CountingDown;
                return;
            case Phase::CountingDown:
                // Only the return to Play is awaited; the countdown's numbers and length are
                // checked in the test above.
                if (c->state() == State::Play) phase = Phase::Resumed;
                return;
            case Phase::Resumed: return;
        }
    };
    LevelTestRig rig(input, options);
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(phase, Phase::Resumed) << "the level never came back into play";
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(movedWhilePaused) << "the music or the track moved while paused";
    // The song is played to its end after the pause, so a win with each catchable note shows that
    // the resumed level still matches the music.
    ASSERT_EQ(r.outcome, SimulationResult::Outcome::Win) << r.error << " at note " << r.deathNoteIndex;
    EXPECT_EQ(r.notesCaught, LevelTestRig::CatchableNotes());
    EXPECT_LE(r.maxSyncError, 0.001f);
}

}  // namespace
}  // namespace rr
