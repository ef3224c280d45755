// The runner carried along a spline: from the start when begun, its x, y and x and z angles from
// the traveller, its own z and heading kept, and still at the end once the time is up.

#include "game/player/PlayerMoveAlongSpline.h"

#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineTraveller.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

namespace {

// Moves a runner by way of a separate marker object: the marker's traveller sits on the path at a
// relative position from 0 to 1, and the runner's component advances that position by elapsed time
// over total time, then takes its pose from the traveller. The constructor wires path, traveller
// and total time together, and nothing runs until a test calls Begin().
class PlayerMoveAlongSplineTest : public rr::test::RunnerFixture {
protected:
    PlayerMoveAlongSplineTest() {
        engine::GameObject& pathObject = engine::GameObject::Create("Path");
        path_ = &pathObject.AddComponent<engine::SplinePath>();
        // Clearing first makes the path consist of just the three points below, whatever a new
        // path starts with.
        path_->ClearControlPoints();
        path_->AddControlPoint({{0, 0, 0}, {0, 0, 0}, true});
        path_->AddControlPoint({{4, 2, 0}, {0, 0, 0}, false});
        path_->AddControlPoint({{8, 4, 0}, {0, 0, 0}, true});
        path_->Refresh();
        engine::GameObject& marker = engine::GameObject::Create("Marker");
        traveller_ = &marker.AddComponent<engine::SplineTraveller>();
        traveller_->path = path_;

        engine::GameObject& runner = MakeRunner();
        // The path lies entirely at z 0, so a depth of 5 and a heading of 30 degrees would visibly
        // change if the whole pose were copied.
        runner.transform().setPosition({0, 0, 5});
        runner.transform().setEulerAngles({0, 30, 0});
        move_ = &runner.AddComponent<rr::PlayerMoveAlongSpline>();
        move_->splineController = traveller_;
        move_->totalTime = 1.0f;
    }
    glm::vec3 Runner() const { return move_->transform().position(); }

    engine::SplinePath* path_ = nullptr;
    engine::SplineTraveller* traveller_ = nullptr;
    rr::PlayerMoveAlongSpline* move_ = nullptr;
};

TEST_F(PlayerMoveAlongSplineTest, NothingMovesBeforeBegin) {
    Frames(10);
    EXPECT_EQ(Runner(), glm::vec3(0, 0, 5));
    EXPECT_FALSE(move_->isBegan());
}

TEST_F(PlayerMoveAlongSplineTest, TheRunnerFollowsTheTravellerInXAndYAndKeepsItsDepthAndHeading) {
    // The traveller starts away from 0 so that the reset shows, and the check after Begin() runs
    // before any frame, so Begin() itself must do it.
    traveller_->relativePosition = 0.7f;
    move_->Begin();
    EXPECT_EQ(traveller_->relativePosition, 0.0f);
    Frames(25);  // half the time
    // 25 frames of 0.02 s make 0.5 s, which is half of the total time of 1 s and so relative
    // position 0.5.
    EXPECT_NEAR(move_->eslapedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(traveller_->relativePosition, 0.5f, 1e-4f);
    const glm::vec3 half = path_->WorldPointAt(0.5f);
    EXPECT_NEAR(Runner().x, half.x, 1e-3f);
    EXPECT_NEAR(Runner().y, half.y, 1e-3f);
    EXPECT_EQ(Runner().z, 5.0f);
    EXPECT_NEAR(move_->transform().eulerAngles().y, 30.0f, 1e-3f);

    Frames(40);  // past the end: it stops there
    // In all 65 frames or 1.3 s have passed, so the exact 1.0 shows that the elapsed time is
    // clamped to the total.
    EXPECT_EQ(move_->eslapedTime, 1.0f);
    const glm::vec3 end = path_->WorldPointAt(1.0f);
    EXPECT_NEAR(Runner().x, end.x, 1e-3f);
    EXPECT_NEAR(Runner().y, end.y, 1e-3f);
}

TEST_F(PlayerMoveAlongSplineTest, NoTimeOrNoTravellerMovesNothing) {
    // With a total time of zero there is no valid fraction of the path to compute, so Begin() must
    // be harmless.
    move_->totalTime = 0.0f;
    move_->Begin();
    Frames(5);
    EXPECT_EQ(Runner(), glm::vec3(0, 0, 5));

    move_->totalTime = 1.0f;
    // The time is valid again here, which leaves the missing traveller as the sole reason to stay
    // put.
    move_->splineController = nullptr;
    move_->Begin();
    Frames(5);
    EXPECT_EQ(Runner(), glm::vec3(0, 0, 5));
}

}  // namespace
