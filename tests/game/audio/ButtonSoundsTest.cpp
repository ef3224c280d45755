// ButtonSounds: a click of any button plays the tap sound, from its start, heard on the virtual
// device; without the sound file buttons still work, silently; a service that is gone no longer
// listens.

#include "game/audio/ButtonSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundEffects.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace rr {
namespace {

using engine::GameObject;

class ButtonSoundsTest : public test::EngineTest {
protected:
    // The folder is a parameter so that a derived fixture can run the same helpers against another
    // one.
    explicit ButtonSoundsTest(const std::filesystem::path& assets = RR_SOURCE_ASSETS_DIR)
        : EngineTest(WithAssets(assets)) {}

    ButtonSounds& MakeSounds() { return GameObject::Create("ButtonSounds").AddComponent<ButtonSounds>(); }
    // The listener keeps a reference to the caller's counter, so the counter must live as long as
    // the button can be clicked.
    engine::Button& MakeButton(int& clicks) {
        auto& button = GameObject::Create("Close").AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // A cast to a reference throws std::bad_cast if the engine runs on another kind of device, so
    // a wrong set-up fails at once.
    engine::VirtualAudioDevice& device() { return dynamic_cast<engine::VirtualAudioDevice&>(engine_.audio()); }
};

TEST_F(ButtonSoundsTest, AClickPlaysTheTapFromItsStartAndItIsHeard) {
    ButtonSounds& sounds = MakeSounds();
    int clicks = 0;
    engine::Button& button = MakeButton(clicks);
    ASSERT_NE(sounds.source(), nullptr);
    ASSERT_NE(sounds.source()->clip(), nullptr) << "the shipped ButtonTap.ogg";
    EXPECT_EQ(sounds.source()->clip()->name(), "ButtonTap");
    EXPECT_FALSE(sounds.source()->isPlaying());

    // Capturing starts before the click to show that the output is all zeros until then; otherwise
    // the later peak could come from something else.
    device().SetCapture(true);
    Frames(3);
    EXPECT_TRUE(std::all_of(device().captured().begin(), device().captured().end(), [](float s) { return s == 0.0f; }));

    ASSERT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1) << "the button's own listeners still run";
    EXPECT_TRUE(sounds.source()->isPlaying());
    // Drops the silent frames, so that the peak is taken only from what is mixed after the click.
    device().ClearCapture();
    Frames(1);
    float peak = 0.0f;
    for (float s : device().captured()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f) << "the tap is mixed into the output";
    EXPECT_GT(sounds.source()->time(), 0.0f);

    // A second tap while the first still sounds starts it again.
    ASSERT_TRUE(button.Click());
    EXPECT_TRUE(sounds.source()->isPlaying());
    // No frame runs between the click and this read, so a restarted source stands at exactly zero,
    // while one left playing would keep the time it had above.
    EXPECT_EQ(sounds.source()->time(), 0.0f);
    Frames(10);  // 60 ms of sound is over well within 10 frames
    EXPECT_FALSE(sounds.source()->isPlaying());

    // A click that is not taken makes no sound.
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    EXPECT_FALSE(sounds.source()->isPlaying());
}

TEST_F(ButtonSoundsTest, ServiceThatIsGoneNoLongerListens) {
    // The event is shared by all buttons, so the test compares with the count found here instead
    // of assuming it is zero.
    const std::size_t before = engine::Button::anyClicked().ListenerCount();
    ButtonSounds& sounds = MakeSounds();
    EXPECT_EQ(engine::Button::anyClicked().ListenerCount(), before + 1);
    engine::Destroy(sounds.gameObject());
    // The count is read only after a frame has run, which leaves room for a destruction that is
    // carried out at the frame's end.
    Frames(1);
    EXPECT_EQ(engine::Button::anyClicked().ListenerCount(), before);
    int clicks = 0;
    EXPECT_TRUE(MakeButton(clicks).Click());
    EXPECT_EQ(clicks, 1);
}

// The process id in the folder's name keeps test processes running side by side from meeting in
// one path.
class ButtonSoundsWithoutFiles : public ButtonSoundsTest {
protected:
    // A streaming-assets folder that is not there at all.
    ButtonSoundsWithoutFiles()
        : ButtonSoundsTest(std::filesystem::temp_directory_path() / ("rr-no-sounds-" + std::to_string(::getpid()))) {}
};

TEST_F(ButtonSoundsWithoutFiles, ButtonsWorkSilently) {
    // Must exist before the service is made, since the message is expected from its start and not
    // from a click.
    engine::LogCapture log;
    ButtonSounds& sounds = MakeSounds();
    int clicks = 0;
    engine::Button& button = MakeButton(clicks);
    // The source itself is there even without a file and only its clip is null, so the isPlaying()
    // call further down has an object to work on.
    EXPECT_EQ(sounds.source()->clip(), nullptr);
    device().SetCapture(true);
    // Three clicks tell a message written once from one written per tap, which would be counted
    // three times.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(button.Click());
        Frames(1);
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(sounds.source()->isPlaying());
    EXPECT_TRUE(std::all_of(device().captured().begin(), device().captured().end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(log.count("The sound \"ButtonTap\" cannot be played"), 1) << "said once, at the start, not per tap";
}

}  // namespace
}  // namespace rr
