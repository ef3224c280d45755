// The key speed of a song: the fastest sideways step between consecutive notes, with headroom,
// quick hops taken at the shortest gap, never below the floor; broken numbers left out.

#include "game/player/KeySteering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using rr::KeySteering;

rr::NoteList Notes(const std::vector<std::pair<float, float>>& timeAndX) {
    std::vector<rr::NoteData> notes;
    for (const auto& [time, x] : timeAndX) {
        rr::NoteData note;
        note.time = time;
        note.xPlatform = x;
        notes.push_back(note);
    }
    return rr::NoteList(std::move(notes));
}

TEST(KeySteering, TheSpeedFollowsTheFastestSidewaysStepOfTheSong) {
    const float h = KeySteering::kHeadroom;
    const float floor = KeySteering::kMinSpeed;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> notes;
        float speed;
    };
    const std::vector<Case> cases{
        {"no notes", {}, floor},
        {"straight ahead", {{0, 1}, {1, 1}, {2, 1}}, floor},
        {"the fastest step counts", {{0, 0}, {1, 3}, {1.5f, -3}, {3, 0}}, 12.0f * h},  // 6 units in 0.5 s
        {"a quick hop is taken at the shortest gap", {{0, 0}, {0.01f, 2}}, 2.0f / KeySteering::kShortestGap * h},
        {"a broken x is left out", {{0, 0}, {1, nan}, {2, 10}, {3, 13}}, std::max(floor, 3.0f * h)},
    };
    for (const Case& c : cases) EXPECT_NEAR(KeySteering::SpeedFor(Notes(c.notes)), c.speed, 1e-3f) << c.what;
}

}  // namespace
