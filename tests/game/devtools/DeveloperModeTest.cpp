// Developer mode: the level's note-jump field and Jump button are hidden from players and show in
// developer mode, which is stored across runs when switched and lasts one run when asked for on
// the command line.

#include "tests/game/gameplay/GameplaySceneRig.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/devtools/CheckFPS.h"
#include "game/devtools/DeveloperMode.h"
#include "game/devtools/console/DeveloperConsole.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Opens levels through the scene rig and checks whether the object at GameCanvas/Developer is
// active in them. A test picks its song and sets the mode before opening the level, then compares
// what the level shows with the stored preference, the frame-rate meter and the console.
class DeveloperModeTest : public test::GameplaySceneRig {
protected:
    // The mode is set through static calls, so it is switched off here, where it also happens when
    // an ASSERT ends a test early.
    ~DeveloperModeTest() override { DeveloperMode::SetForThisRun(false); }

    // Whether the live level shows its developer part.
    bool AidsShown() {
        GameplayComposer* composer = Open();
        if (!composer) return false;
        engine::Transform* aids = composer->transform().Find("GameCanvas/Developer");
        // Asks for the whole hierarchy, since the part may exist in the level and still be
        // switched off, by itself or through a parent.
        return aids && aids->gameObject().activeInHierarchy();
    }
};

TEST_F(DeveloperModeTest, APlayerSeesNoDeveloperAidsInALevel) {
    UseSong(test::SongText(20));
    EXPECT_FALSE(DeveloperMode::IsOn());
    EXPECT_FALSE(AidsShown());
    // Uses IsNull because Instance() would make the meter it is looking for.
    EXPECT_TRUE(CheckFPS::IsNull()) << "no frame-rate meter is made for a player";
}

TEST_F(DeveloperModeTest, SwitchedOnTheModeIsStoredAndTheLevelShowsItsAids) {
    UseSong(test::SongText(20));
    DeveloperMode::Set(true);
    // The fallback is 0, so a 1 can only have been stored.
    EXPECT_EQ(SingletonMono<PlayerPrefsStorage>::Instance()->LoadInt(DeveloperMode::kPreferenceKey, 0), 1);
    EXPECT_TRUE(CheckFPS::Instance()->render);
    EXPECT_TRUE(AidsShown());
    DeveloperMode::Set(false);
    // The meter made by switching on is still there; only its rendering stops.
    EXPECT_FALSE(CheckFPS::Instance()->render);
}

TEST_F(DeveloperModeTest, ForOneRunTheModeIsOnWithoutBeingStored) {
    UseSong(test::SongText(20));
    DeveloperMode::SetForThisRun(true);
    EXPECT_TRUE(AidsShown());
    EXPECT_EQ(SingletonMono<PlayerPrefsStorage>::Instance()->LoadInt(DeveloperMode::kPreferenceKey, 0), 0);
}

TEST_F(DeveloperModeTest, TheAidsConsoleButtonOpensAndClosesTheConsole) {
    UseSong(test::SongText(20));
    DeveloperMode::SetForThisRun(true);
    engine::GameObject& console = DeveloperConsole::Build();
    GameplayComposer* composer = Open();
    ASSERT_NE(composer, nullptr);
    engine::Transform* button = composer->transform().Find("GameCanvas/Developer/ConsoleButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    EXPECT_FALSE(console.activeSelf());
    // The same button toggles: the first click opens the console, the second closes it.
    ASSERT_TRUE(button->gameObject().GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(console.activeSelf());
    ASSERT_TRUE(button->gameObject().GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(console.activeSelf());
}

}  // namespace
}  // namespace rr
