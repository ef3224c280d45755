// The track's pieces on the shipped templates: placement of the flat and rounded kinds, the slope
// snap, the twisted spiral, the beat shockwave and its reset, the sideways motion, the music note's
// reset and the decoration tile's measurements.

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineSpiral.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/gameplay/map/BouncingMove.h"
#include "game/gameplay/map/FlatMapPlatform.h"
#include "game/gameplay/map/GemObject.h"
#include "game/gameplay/map/MapDecorator.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/gameplay/map/RoundedMapPlatform.h"
#include "game/gameplay/map/TwistedMapPlatform.h"
#include "game/gameplay/map/VFXPlatformShockwave.h"
#include "game/song/NoteData.h"
#include "tests/game/gameplay/TrackTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test makes a live copy of a shipped template through Make, sets it up by hand as a
// generated track would need it, and compares its fields and transforms with numbers worked out
// from the inputs. Kinds that depend on a song note get a pointer to note_, filled in before the
// call that uses it: the twisted platform before its length, the moving one before Setup. Tests of
// motion then advance the engine with Frames, where 60 frames are one second, and read the result
// afterwards.
class MapPlatformsTest : public rr::test::TrackTest {
protected:
    // Copies the template, so a test can change the piece without touching the shared original.
    // The copy is not taken from a pool, so pieces that implement rr::IReusable are reset here by
    // hand; the dynamic_cast leaves the other kinds alone.
    template <class T>
    T& Make(const char* templateName) {
        engine::GameObject* templ = rig_->templates().GetResource(templateName).get();
        EXPECT_NE(templ, nullptr) << templateName;
        T* component = engine::Instantiate(*templ).GetComponent<T>();
        EXPECT_NE(component, nullptr) << templateName;
        if (auto* reusable = dynamic_cast<rr::IReusable*>(component)) reusable->ResetProperties();
        return *component;
    }
    // Platforms and notes keep a plain pointer to this, so it lives in the fixture and outlasts
    // the test body that sets it.
    rr::NoteData note_;
};

// SetZPosition takes the near end for both kinds, but their origins differ. With length 20 at z
// 100 the flat one is centred at 100 + 20 / 2 = 110, while the rounded one stays at 100 and
// reaches forward: its head point is at local 20 and its trigger is centred at 10, covering 0 to
// 20.
TEST_F(MapPlatformsTest, FlatPlatformsSitAtTheirMiddleAndRoundedOnesAtTheirNearEnd) {
    auto& flat = Make<rr::FlatMapPlatform>("FlatPlatform");
    flat.SetLength(20.0f);
    flat.SetZPosition(100.0f);
    EXPECT_FLOAT_EQ(flat.transform().localPosition().z, 110.0f);
    EXPECT_FLOAT_EQ(flat.thePlatform->localScale().z, 20.0f);
    EXPECT_EQ(flat.GetMovingObject(), &flat.transform());

    auto& rounded = Make<rr::RoundedMapPlatform>("RoundedPlatform");
    rounded.SetLength(20.0f);
    rounded.SetZPosition(100.0f);
    EXPECT_FLOAT_EQ(rounded.transform().localPosition().z, 100.0f);
    EXPECT_FLOAT_EQ(rounded.headControlPoint->localPosition().z, 20.0f);
    EXPECT_FLOAT_EQ(rounded.platformTrigger->size.z, 20.0f);
    EXPECT_FLOAT_EQ(rounded.platformTrigger->center.z, 10.0f);
}

// The surface is tilted by 90 less the platform's angle, and a point is lifted by its sideways
// distance from the platform times the tangent of that tilt. At 60 degrees and 2 to the right, the
// tilt is 30 and the lift 2 * tan(30), about 1.155; at 110 the tilt is -20 and the point drops by
// about 0.364. Angle 0 is a case of its own: no lift and no change of roll.
TEST_F(MapPlatformsTest, TheSlopeSnapLiftsPointsToTheTiltedSurface) {
    struct Case {
        float angle;
        float x;
        float height;
        float roll;  // NaN: the Euler angles are left as they are
    };
    // NaN cannot clash with a real roll, but it compares unequal even to itself, so the check
    // below has to use std::isnan.
    const float keep = std::nanf("");
    for (const Case c : {Case{0.0f, 2.0f, 0.0f, keep}, Case{60.0f, 2.0f, 2.0f * std::tan(glm::radians(30.0f)), 30.0f},
                         Case{90.0f, 1.5f, 0.0f, 0.0f}, Case{110.0f, 1.0f, -std::tan(glm::radians(20.0f)), -20.0f}}) {
        auto& flat = Make<rr::FlatMapPlatform>("FlatPlatform");
        // The platform is off the origin in x, y and z, so a result worked out in local space
        // would fail. The input height 7 must be replaced by the surface height, and the yaw of 10
        // must pass through unchanged.
        flat.transform().setPosition({3.0f, 1.0f, 50.0f});
        flat.thePlatform->setLocalEulerAngles({0.0f, 0.0f, c.angle});
        glm::vec3 position;
        glm::vec3 euler;
        flat.ComputeSnapTransform({3.0f + c.x, 7.0f, 52.0f}, {0.0f, 10.0f, 5.0f}, position, euler);
        EXPECT_NEAR(position.x, 3.0f + c.x, 1e-4f) << c.angle;
        EXPECT_NEAR(position.y, 1.0f + c.height, 1e-3f) << c.angle;
        EXPECT_NEAR(position.z, 52.0f, 1e-4f) << c.angle;
        EXPECT_FLOAT_EQ(euler.y, 10.0f);
        EXPECT_NEAR(euler.z, std::isnan(c.roll) ? 5.0f : c.roll, 1e-4f) << c.angle;
    }
    // The shipped slopes tilt toward the lane they lead to: left ones are lower on the left.
    glm::vec3 left;
    glm::vec3 right;
    glm::vec3 euler;
    // Both slopes are asked about the same point, one unit to the left, so only the sign of the
    // height tells them apart.
    Make<rr::FlatMapPlatform>("SlopeLeftPlatform").ComputeSnapTransform({-1.0f, 0.0f, 0.0f}, {}, left, euler);
    Make<rr::FlatMapPlatform>("SlopeRightPlatform").ComputeSnapTransform({-1.0f, 0.0f, 0.0f}, {}, right, euler);
    EXPECT_LT(left.y, 0.0f);
    EXPECT_GT(right.y, 0.0f);
}

// The number of turns follows from length times circles per unit: 45 * 0.05 = 2.25, which gives 2
// whole turns over the full 45 units. The note is therefore attached before SetLength.
TEST_F(MapPlatformsTest, ATwistedPlatformTurnsByItsLengthAndCarriesTheRunnerRoundTheLoop) {
    auto& twisted = Make<rr::TwistedMapPlatform>("TwistedPlatform");
    note_.twistedCirclesPerZ = 0.05f;
    twisted.firstNoteData = &note_;
    twisted.SetLength(45.0f);
    twisted.SetZPosition(100.0f);
    const auto* spiral = twisted.splinePath->gameObject().GetComponent<engine::SplineSpiral>();
    EXPECT_EQ(spiral->turns, 2);
    const int n = spiral->pointsPerTurn;
    // Neighbouring turns share their joining point, so two turns need 2n points and one more to
    // close the end.
    EXPECT_EQ(static_cast<int>(twisted.splinePath->controlPoints().size()), 2 * n + 1);
    EXPECT_NEAR(twisted.GetLength(), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(twisted.platformTrigger->size.z, 45.0f);
    // A twisted platform offers no object to move sideways, and its local x is 0, since the runner
    // follows the spline instead.
    EXPECT_EQ(twisted.GetMovingObject(), nullptr);
    EXPECT_EQ(twisted.GetPlatformLocalX(10.0f), 0.0f);

    // Quarter of the way (half a turn): at the top of the loop, upside down; a half: upright at the
    // bottom again; the start is on the surface where the runner lands.
    struct Stop {
        float fraction;
        float height;
        bool upright;
    };
    const float radius = spiral->radius;
    // With two turns, a quarter of the length is half a turn, so the runner is one diameter up
    // with its up vector pointing down. The height comes from the loop, while z still advances
    // evenly with the distance covered.
    for (const Stop s : {Stop{0.0f, 0.0f, true}, Stop{0.25f, 2.0f * radius, false}, Stop{0.5f, 0.0f, true},
                         Stop{0.75f, 2.0f * radius, false}, Stop{1.0f, 0.0f, true}}) {
        glm::vec3 position;
        glm::vec3 euler;
        twisted.ComputeSnapTransform({0.0f, 0.0f, 100.0f + 45.0f * s.fraction}, {}, position, euler);
        EXPECT_NEAR(position.y, s.height, 0.05f) << s.fraction;
        EXPECT_NEAR(position.z, 100.0f + 45.0f * s.fraction, 1e-4f) << s.fraction;
        const glm::vec3 up = engine::EulerToQuat(euler) * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(up.y, s.upright ? 1.0f : -1.0f, 0.05f) << s.fraction;
    }
    // Anchors at every half turn and at both ends.
    const auto& points = twisted.splinePath->controlPoints();
    // Anchors fall on every multiple of n / 2 from 0 to 2n. If n were 8, those would be points 0,
    // 4, 8, 12 and 16.
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i]->orientationAnchor, i % static_cast<std::size_t>(n / 2) == 0) << i;
}

// Follows one wave through its whole life, then cuts a second one short. Only a wave that runs to
// its end goes back to the pool; ResetProperties must stop the sequence without that last step, or
// a copy already handed out again would be hidden and returned while in use.
TEST_F(MapPlatformsTest, TheShockwaveGrowsFadesAndGoesBackToItsPoolOrIsFinishedAtOnceWhenTakenEarly) {
    auto& rounded = Make<rr::RoundedMapPlatform>("RoundedPlatform");
    rounded.SetLength(10.0f);
    ASSERT_NE(rounded._poolVFX, nullptr);
    EXPECT_FALSE(rounded.vfxTemplate->gameObject().activeSelf()) << "the template is hidden";
    rounded.PlayBeatVFX();
    rr::VFXPlatformShockwave* wave = nullptr;
    // The hidden template is also a child of the platform, so it has to be left out of the search.
    for (auto* w : rounded.gameObject().GetComponentsInChildren<rr::VFXPlatformShockwave>())
        if (w != rounded.vfxTemplate) wave = w;
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->transform().parent(), rounded.thePlatform);
    // A rounded platform starts at its near end, so the middle of a length of 10 is at local z 5.
    EXPECT_FLOAT_EQ(wave->transform().localPosition().z, 5.0f);
    // Start size: the outline less the margin (2.4 - 0.1, 10 - 0.1).
    EXPECT_NEAR(wave->spriteStrongWave->size.x, 2.3f, 1e-4f);
    EXPECT_NEAR(wave->spriteStrongWave->size.y, 9.9f, 1e-4f);
    Frames(60);
    EXPECT_GT(wave->spriteWeakWave->size.x, wave->spriteStrongWave->size.x) << "the weak wave reaches further";
    EXPECT_NEAR(wave->spriteStrongWave->size.x, 2.3f * 1.6f, 1e-3f) << "grown fully after 1 s";
    EXPECT_TRUE(wave->gameObject().activeSelf());
    Frames(30);  // 1.5 s: past the end at 1.4 s
    EXPECT_FALSE(wave->gameObject().activeSelf()) << "back in the pool";
    EXPECT_FALSE(wave->_lastTweenSeq.IsActive());

    // Taken again while a wave still runs: the running one is finished without giving it back.
    rounded.PlayBeatVFX();
    // A third of a second in, well before the end at 1.4 s, so the sequence is still active when
    // it is reset.
    Frames(20);
    for (auto* w : rounded.gameObject().GetComponentsInChildren<rr::VFXPlatformShockwave>())
        if (w != rounded.vfxTemplate) wave = w;  // the one playing: the only one shown
    ASSERT_TRUE(wave->_lastTweenSeq.IsActive());
    wave->ResetProperties();
    EXPECT_FALSE(wave->_lastTweenSeq.IsActive());
    EXPECT_FLOAT_EQ(wave->spriteStrongWave->color.w, 1.0f);
    EXPECT_FALSE(wave->spriteStrongWave->gameObject().activeSelf());
    // 90 frames are 1.5 s, longer than a whole wave. Had the completion survived the reset, it
    // would have hidden the object by now.
    Frames(90);
    EXPECT_TRUE(wave->gameObject().activeSelf()) << "its completion did not run";
}

TEST_F(MapPlatformsTest, AMovingPlatformSweepsBetweenItsLimitsAndStopsWhenReset) {
    auto& flat = Make<rr::FlatMapPlatform>("MovingPlatform");
    auto* move = flat.gameObject().GetComponent<rr::BouncingMove>();
    ASSERT_NE(move, nullptr);
    struct Case {
        float speed;
        float min;
        float max;
    };
    // The second case has both limits at 0, so the range is a single point and the platform may
    // stray from it by no more than one frame's travel, 2 / 60 or about 0.033.
    for (const Case c : {Case{1.0f, -0.75f, 0.75f}, Case{2.0f, 0.0f, 0.0f}}) {
        note_.xSpeed = c.speed;
        note_.xMin = c.min;
        note_.xMax = c.max;
        flat.firstNoteData = &note_;
        flat.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        move->Setup();
        move->StartMoving();
        const float step = c.speed / 60.0f;
        float low = 0.0f;
        float high = 0.0f;
        // 240 frames are 4 s. In the first case that is 4 units of travel, and touching both
        // limits from the middle takes 0.75 + 1.5 = 2.25.
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            low = std::min(low, flat.transform().localPosition().x);
            high = std::max(high, flat.transform().localPosition().x);
        }
        // Travel goes in whole frames, so a turn may come up to one step past a limit or one step
        // short of it.
        EXPECT_GE(low, c.min - step - 1e-4f);
        EXPECT_LE(high, c.max + step + 1e-4f);
        EXPECT_LE(low, c.min + step) << "reaches the left limit";
        EXPECT_GE(high, c.max - step) << "reaches the right limit";
    }
    flat.ResetProperties();
    EXPECT_FALSE(move->Moving());
    const float x = flat.transform().localPosition().x;
    Frames(5);
    EXPECT_FLOAT_EQ(flat.transform().localPosition().x, x);
}

// Puts the note in the state a catch could leave, with visuals hidden, triggers off and the root
// rolled, then expects the reset to restore each of them. The note data is cleared too, so a
// reused note cannot point at its previous entry.
TEST_F(MapPlatformsTest, AMusicNoteResetUndoesACatch) {
    auto& note = Make<rr::MusicNote>("MusicNoteWithWall");
    ASSERT_NE(note.visualWall, nullptr);
    note.noteData = &note_;
    note.visualNote->SetActive(false);
    note.visualWall->SetActive(false);
    note.noteTrigger->setEnabled(false);
    note.beforeNoteTrigger->setEnabled(false);
    note.beforeWallTrigger->setEnabled(false);
    note.transform().setEulerAngles({0.0f, 0.0f, 30.0f});
    note.ResetProperties();
    EXPECT_TRUE(note.visualNote->activeSelf());
    EXPECT_TRUE(note.visualWall->activeSelf());
    EXPECT_TRUE(note.noteTrigger->enabled());
    EXPECT_TRUE(note.beforeNoteTrigger->enabled());
    EXPECT_TRUE(note.beforeWallTrigger->enabled());
    EXPECT_EQ(note.noteData, nullptr);
    EXPECT_NEAR(note.transform().eulerAngles().z, 0.0f, 1e-4f);
    EXPECT_EQ(note.GetMovingObject(), &note.visualNote->transform());
}

TEST_F(MapPlatformsTest, ADecorationTileIsMeasuredByItsGround) {
    auto& tile = Make<rr::MapDecorator>("MeadowTrees");
    // Moved off the origin on purpose: a centre measured in world space would come out at x 5
    // instead of 0.
    tile.transform().setLocalPosition({5.0f, 2.0f, 9.0f});
    EXPECT_NEAR(tile.GetSize().x, 24.0f, 1e-3f);
    EXPECT_NEAR(tile.GetSize().z, 20.0f, 1e-3f);
    EXPECT_NEAR(tile.GetCenter().x, 0.0f, 1e-3f) << "in the tile's own space";
    EXPECT_NEAR(tile.GetCenter().y, -1.5f, 1e-3f);
    tile.ResetProperties();
    EXPECT_EQ(tile.transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(MapPlatformsTest, AGemTurnsAboutItsAxis) {
    auto& gem = engine::GameObject::Create("Gem").AddComponent<rr::GemObject>();
    gem.rotateAxis = {0.0f, 1.0f, 0.0f};
    gem.rotateSpeed = 90.0f;
    // One frame turns the gem by 90 / 60 = 1.5 degrees, so the tolerance of 0.5 leaves no room for
    // a missed or extra frame.
    Frames(60);
    EXPECT_NEAR(gem.transform().eulerAngles().y, 90.0f, 0.5f);
}

}  // namespace
