// The calibration screen played as a player would: the click sounds, the player taps on it as
// heard (late by the sound system's delay), the offset shows and is handed on.

#include "game/ui/calibration/CalibrationPresenter.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocus.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace rr {
namespace {

// Keys and typed text for the frames to come, on top of the scripted fingers and mouse.
class KeyedInput final : public engine::InputSource {
public:
    explicit KeyedInput(std::shared_ptr<engine::ScriptedInput> base) : base_(std::move(base)) {}
    void Poll(engine::RawInput& raw) override {
        base_->Poll(raw);
        raw.keys = std::exchange(keys, {});
        raw.text = std::exchange(text, {});
    }
    std::vector<engine::Key> keys;
    std::string text;

private:
    std::shared_ptr<engine::ScriptedInput> base_;
};

class CalibrationPresenterTest : public test::EngineTest {
protected:
    CalibrationPresenterTest() : keyed_(std::make_shared<KeyedInput>(input_)) {
        engine_.SetInputSource(keyed_);
        input_->SetScreenSize(540, 960);
    }

    CalibrationPresenter& Open(int currentMs = 0) {
        screen_ = &CalibrationPresenter::Open([this](int ms) { chosen_ = ms; }, currentMs);
        Frames(1);
        return *screen_;
    }
    engine::VirtualAudioDevice& audio() { return dynamic_cast<engine::VirtualAudioDevice&>(engine_.audio()); }

    // The player taps the screen (above the buttons) `heardLate` seconds after each of the next
    // `beats` beats as the device played them: the click's own position, not the frame clock.
    void TapOnTheBeats(int beats, double heardLate) {
        CalibrationPresenter& screen = *screen_;
        engine::AudioSource& click = *screen.clickSource();
        const double length = ClickTrack::kPeriod * ClickTrack::kBeatsInClip;
        long loops = 0;
        double last = 0.0;
        const auto played = [&] {
            const double at = click.preciseTime();
            if (at < last - length / 2) ++loops;
            last = at;
            return static_cast<double>(loops) * length + at;
        };
        double next = std::ceil((played() - heardLate) / ClickTrack::kPeriod) * ClickTrack::kPeriod + heardLate;
        for (int tapped = 0; tapped < beats;) {
            Frames(1);
            if (input_->IsTouching(0)) input_->TouchUp(0);
            if (played() >= next) {
                input_->TouchDown(0, {270, 700});
                next += ClickTrack::kPeriod;
                ++tapped;
            }
        }
        Frames(1);
        input_->TouchUp(0);
        Frames(1);
    }

    std::shared_ptr<KeyedInput> keyed_;
    CalibrationPresenter* screen_ = nullptr;
    std::optional<int> chosen_;
};

// The device's clock runs at its own pace: a screen that stamped the taps with the frame clock
// would see them drift away from the beats and scatter.
class ADeviceClock : public CalibrationPresenterTest, public ::testing::WithParamInterface<double> {};

TEST_P(ADeviceClock, TapsAsHeardGiveTheOffsetThePlayerCanUse) {
    audio().SetClockRate(GetParam());
    CalibrationPresenter& screen = Open();
    ASSERT_TRUE(screen.clickSource()->isPlaying());
    EXPECT_FALSE(screen.useButton()->IsInteractable()) << "nothing to use before the taps";
    TapOnTheBeats(16, 0.100);
    const OffsetEstimate& e = screen.estimate();
    EXPECT_EQ(static_cast<int>(screen.taps().size()), 16);
    // The player's moment falls within a frame, and the tap is seen in the frame after it: up to
    // two frames of the device's clock late.
    const double deviceFrameMs = GetParam() * 1000.0 / 60.0;
    EXPECT_GE(e.offsetMs, 99.0);
    EXPECT_LE(e.offsetMs, 100.0 + 2.0 * deviceFrameMs + 0.5);
    EXPECT_LE(e.spreadMs, 10.0);
    ASSERT_TRUE(e.trusted()) << ToString(e.verdict);
    ASSERT_TRUE(screen.useButton()->IsInteractable());
    screen.useButton()->Click();
    ASSERT_TRUE(chosen_);
    EXPECT_EQ(*chosen_, static_cast<int>(std::lround(e.offsetMs)));
    Frames(1);
    EXPECT_EQ(engine_.FindObjectOfType<CalibrationPresenter>(), nullptr) << "the screen closes once the offset is chosen";
}

INSTANTIATE_TEST_SUITE_P(Rates, ADeviceClock, ::testing::Values(1.0, 0.9, 1.1));

TEST_F(CalibrationPresenterTest, KeysAndTextTapOnceAFrameButtonsAndEscapeDoNot) {
    CalibrationPresenter& screen = Open();
    keyed_->text = " ";  // Space comes as text
    Frames(1);
    keyed_->keys = {engine::Key::Return};
    keyed_->text = "ab";  // one frame, one tap
    Frames(1);
    EXPECT_EQ(screen.taps().size(), 2u);
    input_->MouseDown({270, 40});  // down in the buttons' band: theirs, not a beat
    Frames(1);
    input_->MouseUp();
    Frames(1);
    input_->MouseDown({270, 600});
    Frames(1);
    input_->MouseUp();
    Frames(1);
    EXPECT_EQ(screen.taps().size(), 3u);
    EXPECT_FALSE(screen.UseOffset()) << "three taps are not enough";
    // Escape presses the screen's X, as on every screen with a close button.
    const engine::UiFocus focus(engine_);
    keyed_->keys = {engine::Key::Escape};
    Frames(2);
    EXPECT_FALSE(chosen_);
    EXPECT_EQ(engine_.FindObjectOfType<CalibrationPresenter>(), nullptr);
}

TEST_F(CalibrationPresenterTest, TryAgainForgetsTheTapsAndStartsTheClickAnew) {
    CalibrationPresenter& screen = Open();
    TapOnTheBeats(10, 0.050);
    ASSERT_GT(screen.clickTime(), 5.0);
    ASSERT_EQ(screen.taps().size(), 10u);
    screen.tryAgainButton()->Click();
    EXPECT_TRUE(screen.taps().empty());
    EXPECT_EQ(screen.estimate().kept, 0);
    EXPECT_FALSE(screen.useButton()->IsInteractable());
    Frames(1);
    EXPECT_LT(screen.clickTime(), 0.05) << "the click starts from its first beat";
    EXPECT_TRUE(screen.clickSource()->isPlaying());
}

// The flash lights on the beat as heard: the offset in use at first, the taps' offset once they
// give one.
TEST_F(CalibrationPresenterTest, TheFlashLightsOnTheBeatMovedByTheOffset) {
    CalibrationPresenter& screen = Open(200);
    // Where in the beat the flash came on, for each time it did over the next 200 frames.
    const auto litAt = [&] {
        bool wasOn = screen.flashOn();
        std::vector<double> phases;
        for (int frame = 0; frame < 200; ++frame) {
            Frames(1);
            if (screen.flashOn() && !wasOn)
                phases.push_back(std::fmod(screen.clickTime(), ClickTrack::kPeriod));
            wasOn = screen.flashOn();
        }
        return phases;
    };
    std::vector<double> phases = litAt();
    ASSERT_GE(phases.size(), 4u);
    for (double p : phases) {
        EXPECT_GE(p, 0.200 - 1e-9);
        EXPECT_LE(p, 0.200 + 1.0 / 60.0 + 1e-6);
    }
    TapOnTheBeats(12, 0.040);
    ASSERT_GT(screen.estimate().kept, 0);
    const double offset = screen.estimate().offsetMs / 1000.0;
    phases = litAt();
    ASSERT_GE(phases.size(), 4u);
    for (double p : phases) {
        EXPECT_GE(p, offset - 1e-9);
        EXPECT_LE(p, offset + 1.0 / 60.0 + 1e-6);
    }
}

}  // namespace
}  // namespace rr
