// LevelSounds: each level event plays its own sound once, from its start, on its own source, and
// other events leave it alone; a star announced again is silent; without the files the events
// pass silently. A whole level plays the sounds without moving the music clock by a sample.

#include "game/audio/LevelSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundEffects.h"
#include "game/gameplay/MusicSystem.h"
#include "game/player/TriggerType.h"
#include "tests/game/devtools/LevelTestRig.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

using engine::GameObject;

// The tests walk this whole list after an event, so a sound that plays when it should not is
// noticed as well as one that is missing.
const std::string_view kLevelSounds[] = {sounds::kNoteCaught, sounds::kLanding, sounds::kDeath, sounds::kStarReached,
                                         sounds::kWin};

class LevelSoundsTest : public test::EngineTest {
protected:
    explicit LevelSoundsTest(const std::filesystem::path& assets = RR_SOURCE_ASSETS_DIR)
        : EngineTest(WithAssets(assets)) {}
    LevelSounds& MakeSounds() { return GameObject::Create("LevelSounds").AddComponent<LevelSounds>(); }
};

TEST_F(LevelSoundsTest, EachEventPlaysItsOwnSoundOnceOnItsOwnSource) {
    // Each row pairs one call with the single sound it may start; a new event sound needs a row
    // here and an entry in kLevelSounds.
    const struct {
        const char* event;
        std::function<void(LevelSounds&)> raise;
        std::string_view sound;
    } cases[] = {
        {"a note hit", [](LevelSounds& s) { s.OnPlayerEnterTrigger(TriggerType::MusicNoteTrigger); }, sounds::kNoteCaught},
        {"a landing", [](LevelSounds& s) { s.OnPlayerEnterTrigger(TriggerType::PlatformTrigger); }, sounds::kLanding},
        {"the death", [](LevelSounds& s) { s.OnPlayerDeath(); }, sounds::kDeath},
        {"a star", [](LevelSounds& s) { s.OnStarChanged(1); }, sounds::kStarReached},
        {"the win", [](LevelSounds& s) { s.OnWin(); }, sounds::kWin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // A new object for each row, so play counts start from zero and an earlier row's sound
        // cannot pass for this one's.
        LevelSounds& sounds = MakeSounds();
        for (std::string_view name : kLevelSounds) {
            // An assertion that stops the test, because the lines below use the pointer without
            // looking at it again.
            ASSERT_NE(sounds.source(name), nullptr) << name << ".ogg is shipped";
            EXPECT_FALSE(sounds.source(name)->isPlaying());
        }
        c.raise(sounds);
        for (std::string_view name : kLevelSounds) {
            EXPECT_EQ(sounds.playCount(name), name == c.sound ? 1 : 0) << name;
            EXPECT_EQ(sounds.source(name)->isPlaying(), name == c.sound) << name;
        }
        EXPECT_EQ(sounds.source(c.sound)->clip()->name(), c.sound);
        engine::Destroy(sounds.gameObject());
        // Lets the destroyed object go before the next row makes its own.
        Frames(1);
    }
}

TEST_F(LevelSoundsTest, OtherTriggersAndAStarAnnouncedAgainAreSilent) {
    LevelSounds& sounds = MakeSounds();
    for (TriggerType t : {TriggerType::BeforeWallTrigger, TriggerType::BeforeEnterMusicNoteTrigger,
                          TriggerType::BeforeEnterPlatformTrigger, TriggerType::AfterLeavePlatformTrigger,
                          TriggerType::DeathTrigger, TriggerType::WinTrigger, TriggerType::StopTrigger})
        sounds.OnPlayerEnterTrigger(t);
    sounds.OnStarChanged(1);
    sounds.OnStarChanged(1);  // the HUD rebuilt after a revive hears the stars again
    sounds.OnStarChanged(2);
    // Three announcements, 1, 1 and 2, give two plays: the repeated 1 adds nothing. The seven
    // triggers before them leave the other counts at zero.
    for (std::string_view name : kLevelSounds)
        EXPECT_EQ(sounds.playCount(name), name == sounds::kStarReached ? 2 : 0) << name;
}

TEST_F(LevelSoundsTest, ASecondNoteStartsTheSoundAgain) {
    LevelSounds& sounds = MakeSounds();
    sounds.OnPlayerEnterTrigger(TriggerType::MusicNoteTrigger);
    Frames(2);
    engine::AudioSource& pluck = *sounds.source(sounds::kNoteCaught);
    // Without this the check for zero below would prove nothing: the position has to have moved on
    // before the second note can set it back.
    ASSERT_GT(pluck.time(), 0.0f);
    sounds.OnPlayerEnterTrigger(TriggerType::MusicNoteTrigger);
    EXPECT_TRUE(pluck.isPlaying());
    EXPECT_EQ(pluck.time(), 0.0f);
    EXPECT_EQ(sounds.playCount(sounds::kNoteCaught), 2);
}

// Runs the same service on a folder that does not exist; the process id keeps its name apart from
// that of other test processes.
class LevelSoundsWithoutFiles : public LevelSoundsTest {
protected:
    LevelSoundsWithoutFiles()
        : LevelSoundsTest(std::filesystem::temp_directory_path() / ("rr-no-level-sounds-" + std::to_string(::getpid()))) {}
};

TEST_F(LevelSoundsWithoutFiles, EventsPassSilently) {
    LevelSounds& sounds = MakeSounds();
    sounds.OnPlayerEnterTrigger(TriggerType::MusicNoteTrigger);
    sounds.OnPlayerDeath();
    sounds.OnWin();
    sounds.OnStarChanged(3);
    for (std::string_view name : kLevelSounds) {
        // With no file there is no source at all, so a caller must check the pointer before using
        // it. The count stays zero too: it counts sounds started, not events received.
        EXPECT_EQ(sounds.source(name), nullptr);
        EXPECT_EQ(sounds.playCount(name), 0);
    }
}

// A perfect run of a shipped song; the music time of every frame, and the sounds' object
// (removed at the first frame when `silent`) at the end.
struct LevelRun {
    // One entry for each reported frame in which a music system was found; frames without one add
    // nothing.
    std::vector<float> musicTimes;
    int notesCaught = 0;
    // Not owned: it points into the engine of the rig that played the level and is valid only
    // while that rig lives.
    const LevelSounds* sounds = nullptr;
};

TEST(LevelSoundsInALevel, TheMusicClockIsTheSameWithAndWithoutTheSounds) {
    // The rig is handed out through `keep` so that it outlives this call; otherwise the sounds
    // pointer in the result would dangle before its counts are read.
    const auto play = [](bool silent, std::unique_ptr<test::LevelTestRig>& keep) {
        SimulationOptions options;
        options.songID = 1;
        // Shared between the frame callback, which holds its own copy inside the options, and the
        // caller, so the recorded times remain after the rig is gone.
        auto run = std::make_shared<LevelRun>();
        options.onFrame = [run, silent](const LevelSimulation& simulation) {
            auto* music = simulation.engine().FindObjectOfType<MusicSystem>();
            if (music) run->musicTimes.push_back(music->GetTime());
            auto* sounds = simulation.engine().FindObjectOfType<LevelSounds>();
            // Looked for on every frame, as the object need not exist on the first one; it is
            // removed as soon as it is found.
            if (silent && sounds) engine::Destroy(sounds->gameObject());
            // The silent run keeps no pointer, since the object it would name has just been marked
            // for destruction.
            run->sounds = silent ? nullptr : sounds;
        };
        keep = std::make_unique<test::LevelTestRig>(test::LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
        const SimulationResult& r = keep->Play();
        EXPECT_EQ(r.outcome, SimulationResult::Outcome::Win) << r.error;
        run->notesCaught = r.notesCaught;
        return run;
    };
    std::unique_ptr<test::LevelTestRig> loudRig;
    const auto loud = play(false, loudRig);
    ASSERT_NE(loud->sounds, nullptr);
    // Compared with the simulation's own tally, so the test holds for whatever number of notes the
    // song has.
    EXPECT_EQ(loud->sounds->playCount(sounds::kNoteCaught), loud->notesCaught);
    EXPECT_GT(loud->sounds->playCount(sounds::kLanding), 0);
    EXPECT_EQ(loud->sounds->playCount(sounds::kStarReached), 3);
    EXPECT_EQ(loud->sounds->playCount(sounds::kWin), 1);
    EXPECT_EQ(loud->sounds->playCount(sounds::kDeath), 0);
    // Ends the first engine before the second is built. The play counts above have to be read
    // before this point, because loud->sounds points into this rig.
    loudRig.reset();

    std::unique_ptr<test::LevelTestRig> silentRig;
    const auto silent = play(true, silentRig);
    silentRig.reset();
    // Two empty or very short recordings would also be equal, so the run must first prove to be
    // long enough to mean something.
    ASSERT_GT(loud->musicTimes.size(), 100u);
    // Exact equality of floats is intended: both the number of frames and each single reading must
    // match, with no tolerance for drift.
    EXPECT_EQ(loud->musicTimes, silent->musicTimes);
}

}  // namespace
}  // namespace rr
