/*
 * Checks the arithmetic of MapSetting: turning star positions into note indices, the length of
 * animation chains, the padding at a song's end and the depth of the track. A star's index and
 * percent depend on each other and on earlier calls, so some tests compute twice on one setting.
 */
#include "engine/anim/AnimationClip.h"
#include "game/gameplay/MapSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace rr {
namespace {

// Changes the stars in place, so a second call on the same setting starts from the indices the
// first one left.
std::vector<int> ComputeIndices(MapSetting& setting, int noteCount) {
    std::vector<int> indices;
    for (auto& star : setting.starPositions) {
        star.ComputeNoteIndexIfNeeded(noteCount);
        indices.push_back(star.noteIndex);
    }
    return indices;
}

TEST(MusicStarPosition, DefaultStarsOnAHundredAndOneNotes) {
    MapSetting setting;
    EXPECT_EQ(ComputeIndices(setting, 101), (std::vector<int>{30, 60, 100}));
}

TEST(MusicStarPosition, TheFirstSongFixesTheIndicesAndLaterLoadsMovePercent) {
    MapSetting setting;
    ComputeIndices(setting, 101);
    // A later load with another note count keeps the indices; percent follows them.
    EXPECT_EQ(ComputeIndices(setting, 51), (std::vector<int>{30, 60, 100}));
    // Percent is the index over the last note's index: 30 / 50 = 0.6 and 100 / 50 = 2, so it can
    // pass 1.
    EXPECT_FLOAT_EQ(setting.starPositions[0].percent, 0.6f);
    EXPECT_FLOAT_EQ(setting.starPositions[2].percent, 2.0f);
}

TEST(MusicStarPosition, OneNoteSongsGiveIndexZeroAndThenPercentZero) {
    MapSetting setting;
    EXPECT_EQ(ComputeIndices(setting, 1), (std::vector<int>{0, 0, 0}));
    ComputeIndices(setting, 1);
    // The last index is 0 here, and the percent must still be 0, not the NaN of 0 / 0.
    for (const auto& star : setting.starPositions) EXPECT_EQ(star.percent, 0.0f);
}

TEST(MapSetting, ChainLengthScalesClipsByTheTrackSpeed) {
    MapSetting setting;  // 10 / 15: every clip lasts 1.5 times its length
    const std::vector<AnimationClipRef> chain = {std::make_shared<engine::AnimationClip>("a", 1.0f),
                                                 std::make_shared<engine::AnimationClip>("b", 2.0f)};
    EXPECT_FLOAT_EQ(setting.ChainLength(std::span(chain.data(), 1)), 1.5f);
    EXPECT_FLOAT_EQ(setting.ChainLength(chain), 4.5f);
    const float speeds[] = {2.0f};  // the second clip has no speed: 1
    // 1 s at speed 2 lasts 0.5 * 1.5 = 0.75, and 2 s at speed 1 lasts 3.
    EXPECT_FLOAT_EQ(setting.ChainLength(chain, speeds), 0.75f + 3.0f);
    setting.kLengthFactor = 15.0f;
    EXPECT_FLOAT_EQ(setting.ChainLength(chain), 3.0f);
    EXPECT_FLOAT_EQ(setting.ChainLength({}), 0.0f);

    const std::vector<AnimationClipRef> broken = {chain[0], nullptr};
    EXPECT_THROW(setting.ChainLength(broken), std::invalid_argument);
}

TEST(MapSetting, EndPaddingIsCappedByTheMaximum) {
    MapSetting setting;
    // The gap to the last note plus 0.2: 0.5 + 0.2 = 0.7. Below, 2 + 0.2 is capped at 1.
    EXPECT_NEAR(setting.EndTimePadding(100.0f, 99.5f), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(setting.EndTimePadding(100.0f, 98.0f), 1.0f);
    EXPECT_NEAR(setting.EndTimePadding(10.0f, 10.5f), -0.3f, 1e-5f);  // a note past the clip's end
    EXPECT_FLOAT_EQ(setting.TrackDepth(2.5f), 25.0f);
}

}  // namespace
}  // namespace rr
