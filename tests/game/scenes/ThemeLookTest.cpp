// The themes' looks: the gameplay scene renders with the sky, fog and light of its song's theme
// (Night for odd song IDs, Meadow for even ones), and no look's fog hides the notes coming.

#include "game/scenes/ThemeLook.h"

#include "engine/render/RenderSettings.h"
#include "game/data/PlayerData.h"
#include "tests/game/gameplay/GameplaySceneRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

using scenes::ThemeLook;
using scenes::ThemeLookFor;

class ThemeLookTest : public test::GameplaySceneRig {
protected:
    ~ThemeLookTest() override { engine::RenderSettings::current() = saved_; }

    // A song of our own, played as the catalogue song whose ID is odd or even.
    void UseSongWithOddID(bool odd) {
        UseSong(test::SongText(10));
        auto* playerData = SingletonMono<PlayerData>::Instance();
        for (const auto& entry : playerData->listSongPlayData) {
            if ((entry->songContent->songID % 2 == 1) != odd) continue;
            auto song = std::make_shared<SongPlayData>(entry->songContent);
            song->songSetting = playerData->currentSongPlayData->songSetting;
            playerData->currentSongPlayData = song;
            return;
        }
        FAIL() << "the catalogue has no song with an " << (odd ? "odd" : "even") << " ID";
    }

    engine::RenderSettings saved_ = engine::RenderSettings::current();
};

void ExpectLook(const ThemeLook& look) {
    const engine::RenderSettings& s = engine::RenderSettings::current();
    EXPECT_EQ(s.fog, look.fog);
    EXPECT_EQ(s.fogColor, look.fogColor);
    EXPECT_EQ(s.fogStartDistance, look.fogStartDistance);
    EXPECT_EQ(s.fogEndDistance, look.fogEndDistance);
    EXPECT_EQ(s.ambientLight, look.ambientLight);
    EXPECT_EQ(s.lightDirection, look.lightDirection);
    EXPECT_EQ(s.lightColor, look.lightColor);
    EXPECT_EQ(s.skyTopColor, look.skyTopColor);
    EXPECT_EQ(s.skyBottomColor, look.skyBottomColor);
}

TEST_F(ThemeLookTest, TheGameplaySceneRendersWithItsThemesLook) {
    for (const auto& [odd, theme] : {std::pair{true, "Night"}, std::pair{false, "Meadow"}}) {
        SCOPED_TRACE(theme);
        engine::RenderSettings::current() = engine::RenderSettings{};
        UseSongWithOddID(odd);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(ThemeLookFor(theme).themeName, theme);
        ExpectLook(ThemeLookFor(theme));
    }
    const ThemeLook& day = ThemeLookFor("Meadow");
    const ThemeLook& night = ThemeLookFor("Night");
    EXPECT_NE(day.skyTopColor, night.skyTopColor);
    EXPECT_NE(day.fogColor, night.fogColor);
    EXPECT_NE(day.lightColor, night.lightColor);
    EXPECT_NE(day.uiAccent, night.uiAccent);
    EXPECT_EQ(&ThemeLookFor("Desert"), &day) << "a theme without a look of its own looks like the meadow";
}

TEST(ThemeLook, TheFogNeverHidesTheRunnerOrTheNotesComing) {
    // From the camera (7 units behind the runner, 4 above) to the runner, and to a note 60 units ahead.
    const float runner = std::hypot(7.0f, 4.0f);
    const float farthestNote = std::hypot(67.0f, 4.0f);
    for (const char* theme : {"Meadow", "Night"}) {
        const ThemeLook& look = ThemeLookFor(theme);
        EXPECT_GT(look.fogStartDistance, 3.0f * runner) << theme;
        EXPECT_LT(look.fogStartDistance, look.fogEndDistance) << theme;
        EXPECT_GT(look.fogEndDistance, farthestNote + 10.0f)
            << theme << ": the notes come out of the fog, not from behind it";
        EXPECT_NEAR(glm::length(look.lightDirection), 1.0f, 1e-5f) << theme;
        EXPECT_LT(look.lightDirection.y, 0.0f) << theme << ": the light comes from above";
    }
}

}  // namespace
}  // namespace rr
