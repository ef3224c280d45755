// The end-of-track markers: the win marker raises OnWin, the stop marker logs and raises OnStop,
// every other kind is ignored.

#include "game/player/PlayerWin.h"

#include "engine/core/Log.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rr::TriggerType;

class PlayerWinTest : public rr::test::RunnerFixture {};

TEST_F(PlayerWinTest, TheWinAndStopMarkersRaiseTheirEventsAndNothingElseDoes) {
    engine::LogCapture log;
    rr::PlayerWin& win = MakeRunner().AddComponent<rr::PlayerWin>();
    std::string heard;
    win.OnWin.AddListener([&heard] { heard += "win "; });
    win.OnStop.AddListener([&heard] { heard += "stop "; });
    engine::BoxCollider& volume = MakeVolume("WinTrigger");
    for (int t = 0; t <= static_cast<int>(TriggerType::Undefined); ++t)
        win.OnPlayerEnterTrigger(static_cast<TriggerType>(t), volume);
    EXPECT_EQ(heard, "win stop ");
    EXPECT_EQ(log.count("Collide Stop Trigger"), 1);
}

}  // namespace
