/*
 * Checks that being away silences what plays, and that coming back restarts only what was held.
 * Three sources stand for the cases: one left playing, one the game pauses itself, and one already
 * stopped.
 */
#include "app/AwayPause.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rr::app {
namespace {

using engine::AudioSource;

class AwayPauseTest : public test::EngineTest {
protected:
    // What the game heard of the application pause.
    test::HookJournal Heard() const {
        // The journal records other hooks too; filtering lets the test compare the whole list and
        // so catch a repeated message.
        test::HookJournal out;
        for (const std::string& line : journal_)
            if (line.ends_with(":Pause") || line.ends_with(":Resume")) out.push_back(line);
        return out;
    }

    // Five seconds of mono silence, 44100 * 5 = 220500 samples, so that a sound running out is not
    // mistaken for one being held.
    AudioSource& Speaker(const char* name) {
        auto& source = engine::GameObject::Create(name).AddComponent<AudioSource>();
        source.setClip(engine::AudioClip::FromPcm(name, std::vector<float>(44100 * 5, 0.0f), 1, 44100));
        source.Play();
        return source;
    }
};

TEST_F(AwayPauseTest, HoldsThePlayingSoundsAndTellsTheGameOncePerChange) {
    AudioSource& music = Speaker("HomeMusic");
    AudioSource& level = Speaker("LevelMusic");  // paused by the game itself when it hears of the pause
    engine::GameObject& listener = engine::GameObject::Create("Listener");
    // The probe pauses this source from inside the Pause hook, so the game's pause and the hold
    // meet on the same sound.
    Probe(listener, "game").actions["Pause"] = [&level](test::HookProbe&) { level.Pause(); };
    AudioSource& stopped = Speaker("Jingle");
    stopped.Stop();
    engine_.RunFrames(3);

    AwayPause away(engine_);
    away.Update(true);
    away.Update(true);  // no change, nothing said
    engine_.RunFrames(10);
    EXPECT_EQ(Heard(), (test::HookJournal{"game:Pause"}));
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(level.isPlaying());
    // The position is compared ten frames later, because isPlaying alone would not show that time
    // stands still.
    const float heldAt = music.time();
    engine_.RunFrames(10);
    EXPECT_FLOAT_EQ(music.time(), heldAt) << "a held sound moved on";

    away.Update(false);
    engine_.RunFrames(2);
    EXPECT_EQ(Heard(), (test::HookJournal{"game:Pause", "game:Resume"}));
    EXPECT_TRUE(music.isPlaying()) << "the sound held for the player did not play on";
    EXPECT_FALSE(level.isPlaying()) << "the game's own pause is the game's to end";
    EXPECT_FALSE(stopped.isPlaying());
}

}  // namespace
}  // namespace rr::app
