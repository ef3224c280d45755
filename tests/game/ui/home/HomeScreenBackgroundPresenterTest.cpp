// The home background: the current song's strip drifts towards the camera and comes back round
// for as long as the home screen stays open, under the character's feet and out to the distance,
// while the song's music loops; closing it stops the music and unhooks the catcher.

#include "tests/game/ui/home/HomeStageRig.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/OpUtils.h"
#include "game/data/SongPlayData.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/map/IMapDecorator.h"
#include "game/player/NoteCatcher.h"
#include "game/song/SongData.h"
#include "game/ui/home/HomeScreenBackgroundPresenter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace rr {
namespace {

using HomeScreenBackgroundPresenterTest = test::HomeStageRig;

struct StripView {
    int shown = 0;             // tiles in use
    float nearEnd = 0.0f;      // world z of the strip's near end
    float farEnd = 0.0f;       // and of its far end
    std::set<const IMapDecorator*> tiles;  // every tile made, in use or pooled
};

StripView Look(const MapGenerator& generator) {
    StripView view;
    view.nearEnd = std::numeric_limits<float>::max();
    view.farEnd = std::numeric_limits<float>::lowest();
    for (const IMapDecorator* tile : generator.gameObject().GetComponentsInChildren<IMapDecorator>(true)) {
        view.tiles.insert(tile);
        if (!tile->gameObject().activeInHierarchy()) continue;
        ++view.shown;
        const float z = tile->transform().TransformPoint(tile->GetCenter()).z;
        view.nearEnd = std::min(view.nearEnd, z - tile->GetSize().z / 2.0f);
        view.farEnd = std::max(view.farEnd, z + tile->GetSize().z / 2.0f);
    }
    return view;
}

TEST_F(HomeScreenBackgroundPresenterTest, AnEmptySettingFollowsTheCurrentSongWithItsNotesAndLoopingMusic) {
    Open();
    const SongPlayData& song = *Data().currentSongPlayData;
    HomeScreenBackgroundPresenter& background = *stage_.background;
    EXPECT_EQ(background.mapSetting, song.songSetting);
    ASSERT_NE(background.mapGenerator.get(), nullptr);
    EXPECT_TRUE(background.mapGenerator->isLoop);
    EXPECT_EQ(background.mapGenerator->setting, song.songSetting.get());
    EXPECT_FALSE(SongData::Instance()->notes.empty());
    engine::AudioSource& music = *background.audioCurrentSong;
    EXPECT_EQ(music.clip(), song.songSetting->music);
    EXPECT_TRUE(music.loop());
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(HomeScreenBackgroundPresenterTest, TheStripMovesAndComesBackRoundForTwoMinutesWithoutRunningOut) {
    // The strip draws its tile kinds at random: the same draws every run, so the count below is
    // the same every run too.
    OpUtils::Seed(7);
    Open();
    MapGenerator& generator = *stage_.background->mapGenerator;
    const float startZ = generator.transform().position().z;
    std::set<const IMapDecorator*> made;
    for (int second = 0; second < 120; ++second) {
        RunSeconds(1.0f);
        const StripView view = Look(generator);
        SCOPED_TRACE(testing::Message() << "after " << second + 1 << " s");
        // The ground is always under the character's feet and reaches far ahead of it.
        ASSERT_LT(view.nearEnd, -5.0f);
        ASSERT_GT(view.farEnd, 40.0f);
        ASSERT_GE(view.shown, 3);
        made.insert(view.tiles.begin(), view.tiles.end());
    }
    const float moved = startZ - generator.transform().position().z;
    EXPECT_NEAR(moved, stage_.background->speed * 120.0f, 0.5f);
    // About twenty tiles' lengths went by on a handful of pooled tiles.
    EXPECT_GT(moved, 10.0f * 20.0f);
    EXPECT_LE(made.size(), 10u);
}

TEST_F(HomeScreenBackgroundPresenterTest, ANewSettingSwapsTheMusicWhichLoopsAndTheStripStays) {
    Open();
    HomeScreenBackgroundPresenter& background = *stage_.background;
    auto setting = std::make_shared<MapSetting>(*background.mapSetting);
    std::vector<float> silence(2000, 0.0f);  // 2 s at 1000 Hz
    setting->music = engine::AudioClip::FromPcm("ShortLoop", std::move(silence), 1, 1000);
    const StripView before = Look(*background.mapGenerator);

    background.UpdateMapSetting(setting);
    EXPECT_EQ(background.audioCurrentSong->clip(), setting->music);
    const StripView after = Look(*background.mapGenerator);
    EXPECT_EQ(after.tiles, before.tiles);
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(after.farEnd, before.farEnd);
    RunSeconds(5.0f);  // past the clip's end twice
    EXPECT_TRUE(background.audioCurrentSong->isPlaying());
    EXPECT_LT(background.audioCurrentSong->time(), 2.0f);
}

TEST_F(HomeScreenBackgroundPresenterTest, ClosingStopsTheMusicAndUnhooksTheCatcher) {
    Open();
    engine::Ref<engine::AudioSource> music = stage_.background->audioCurrentSong;
    engine::Ref<NoteCatcher> catcher = stage_.background->noteCatcher;
    ASSERT_EQ(catcher->OnDecoratorLeaveCatcher.ListenerCount(), 1u);
    engine::Destroy(stage_.background->gameObject());
    engine_.RunFrame();
    ASSERT_TRUE(music && catcher);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(catcher->OnDecoratorLeaveCatcher.ListenerCount(), 0u);
}

}  // namespace
}  // namespace rr
