// The result screen's choice of a next song: each strategy's pick, their order, and no pick at all.

#include "game/core/OpUtils.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"
#include "game/ui/gameplay/NextSongRecommender.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rr {
namespace {

using Pricing = AContent::PricingModel;

// Songs 1 (free, played, 2 stars), 2 (free, owned, no star), 3 and 4 by video, 5 by 60 gems,
// 6 by 90 gems; the player just played song 1 and holds 70 gems.
class NextSongRecommenderTest : public test::EngineTest {
protected:
    NextSongRecommenderTest() {
        Add(1, Pricing::Free, 0, true, 2);
        Add(2, Pricing::Free, 0, true, 0);
        Add(3, Pricing::WatchAdToUnlock, 0, false, 0);
        Add(4, Pricing::WatchAdToUnlock, 0, false, 0);
        Add(5, Pricing::SpendGemToUnlock, 60, false, 0);
        Add(6, Pricing::SpendGemToUnlock, 90, false, 0);
        record.gemCount = 70;
        in.songs = &songs;
        in.record = &record;
        in.currentSongID = 1;
        in.rewardVideoReady = true;
    }

    void Add(int id, Pricing pricing, float price, bool owned, int stars) {
        auto content = std::make_shared<SongContent>();
        content->songID = id;
        content->title = "Song " + std::to_string(id);
        content->pricingModel = pricing;
        content->price = price;
        if (owned) record.purchasedContents[content->GetContentID()] = std::make_shared<AContent>(*content);
        record.songRecords[id].songID = id;
        record.songRecords[id].achievedStars = stars;
        songs.push_back(std::make_shared<SongPlayData>(content));
    }

    void Own(int id) { record.purchasedContents["Song-" + std::to_string(id)] = std::make_shared<AContent>(); }

    int Picked(const std::vector<std::string>& strategies) {
        const auto song = NextSongRecommender::Recommend(strategies, in);
        return song ? song->songContent->songID : -1;
    }

    std::vector<std::shared_ptr<SongPlayData>> songs;
    PlayerRecord record;
    NextSongRecommender::Inputs in;
};

TEST_F(NextSongRecommenderTest, EachStrategyPicksItsFirstFittingSong) {
    EXPECT_EQ(Picked({"ads"}), 3);       // the first unowned video song
    EXPECT_EQ(Picked({"gem"}), 5);       // 60 is affordable with 70, 90 is not
    EXPECT_EQ(Picked({"unfinish"}), 2);  // owned, not the song just played, no star
    EXPECT_EQ(Picked({"random"}), 2);    // owned and not the song just played
    Own(3);
    EXPECT_EQ(Picked({"ads"}), 4);
    record.gemCount = 60;                // a price equal to the balance is affordable
    EXPECT_EQ(Picked({"gem"}), 5);
}

TEST_F(NextSongRecommenderTest, TheOrderOfTheStrategiesDecides) {
    EXPECT_EQ(Picked({"gem", "ads"}), 5);  // a video is ready, but the gem song comes first
    EXPECT_EQ(Picked({"ads", "gem"}), 3);
    in.rewardVideoReady = false;
    EXPECT_EQ(Picked({"ads", "gem"}), 5);
    EXPECT_EQ(Picked({"bogus", "unfinish"}), 2);
}

TEST_F(NextSongRecommenderTest, StrategiesThatFindNothingLeaveNoSong) {
    in.rewardVideoReady = false;
    record.gemCount = 59;
    record.songRecords[2].achievedStars = 1;
    EXPECT_EQ(Picked({"ads", "gem", "unfinish", "bogus"}), -1);
    EXPECT_EQ(Picked({}), -1);
    in.rewardVideoReady = true;
    Own(3);
    Own(4);
    EXPECT_EQ(Picked({"ads"}), -1);  // every video song is owned
}

TEST_F(NextSongRecommenderTest, RandomFallsToAnySongWhenNoOtherIsOwned) {
    record.purchasedContents.erase("Song-2");
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        OpUtils::Seed(seed);
        const int picked = Picked({"random"});
        ASSERT_GE(picked, 1);
        ASSERT_LE(picked, 6);
        seen.insert(picked);
    }
    EXPECT_GT(seen.size(), 2u);  // the pick spreads over the list, the current song included
}

}  // namespace
}  // namespace rr
