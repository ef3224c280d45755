// Animation clips: sampling their keys (linear, rotations the short way, held outside the keys) and
// reading them from JSON, with an error naming the place of every bad input.

#include "engine/anim/AnimationClip.h"

#include "engine/assets/AssetDecoders.h"
#include "engine/core/AssetError.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::AnimationClip;
using engine::AssetError;
using engine::BoneTrack;
using engine::asset_detail::DecodeAnimationClip;
using ::testing::HasSubstr;

// The x angle of a rotation about x, in (-180, 180].
float AngleAboutX(const glm::quat& q) {
    // A turn by a about x takes (0, 1, 0) to (0, cos a, sin a), so atan2(z, y) gives a back: at 90
    // degrees the vector is (0, 0, 1). A quaternion and its negation turn the vector alike, so the
    // sign a sampler picks does not matter.
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    return glm::degrees(std::atan2(up.z, up.y));
}

TEST(AnimationClipSampling, InterpolatesLinearlyAndHoldsTheEndKeys) {
    BoneTrack track;
    track.bone = "LegL";
    // The rotation keys start at 0.2 and end at 0.6, inside the span of the position keys, so a
    // single time can fall outside one list and inside the other.
    track.rotations = {{0.2f, engine::EulerToQuat({0, 0, 0})}, {0.6f, engine::EulerToQuat({40, 0, 0})}};
    track.positions = {{0.0f, {0, 1, 0}}, {1.0f, {0, 2, 4}}};

    struct Case {
        float time, angle;
        glm::vec3 position;
    };
    // At 0.4 the rotation is (0.4 - 0.2) / (0.6 - 0.2) = half-way, 20 degrees, while the position
    // is 0.4 of its way: y = 1 + 0.4 and z = 4 * 0.4 = 1.6. At 0.5 the rotation is three quarters
    // through, 30 degrees. Time 0 lies before the first rotation key, and 2 lies after the last
    // key of both lists.
    for (const Case& c : {Case{0.0f, 0.0f, {0, 1, 0}}, Case{0.4f, 20.0f, {0, 1.4f, 1.6f}},
                          Case{0.5f, 30.0f, {0, 1.5f, 2.0f}}, Case{2.0f, 40.0f, {0, 2, 4}}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(AngleAboutX(*track.SampleRotation(c.time)), c.angle, 0.01f);
        const glm::vec3 p = *track.SamplePosition(c.time);
        EXPECT_NEAR(p.y, c.position.y, 1e-5f);
        EXPECT_NEAR(p.z, c.position.z, 1e-5f);
    }
}

TEST(AnimationClipSampling, TurnsTheShortWayAndHasNothingForAMissingList) {
    BoneTrack track;
    // The short way is 20 degrees through 180, the long way 340 through 0. 180 and -180 are the
    // same turn and rounding may give either, hence the absolute value below.
    track.rotations = {{0.0f, engine::EulerToQuat({170, 0, 0})}, {1.0f, engine::EulerToQuat({-170, 0, 0})}};
    // Half-way from 170 to -170 the short way is 180, not 0.
    EXPECT_NEAR(std::abs(AngleAboutX(*track.SampleRotation(0.5f))), 180.0f, 0.01f);
    // A list without keys gives no value instead of a zero position, so a caller can tell a bone
    // that is not animated from one held at the origin.
    EXPECT_FALSE(track.SamplePosition(0.5f).has_value());
    EXPECT_FALSE(BoneTrack{}.SampleRotation(0.0f).has_value());
}

TEST(AnimationClipDecoding, ReadsLengthLoopAndTheKeysOfEveryBone) {
    // The JSON has no "name" member, so the clip takes the name passed in as the first argument.
    const auto clip = DecodeAnimationClip("RunLoop", R"({
        "length": 0.7, "loop": true,
        "bones": {
            "Hips": {"position": [[0, 0, 0.9, 0], [0.35, 0, 1.0, 0]], "rotation": [[0, 5, 0, 0]]},
            "LegL": {"rotation": [[0, 30, 0, 0], [0.35, -30, 0, 0], [0.7, 30, 0, 0]]}
        }})");
    EXPECT_EQ(clip->name(), "RunLoop");
    EXPECT_FLOAT_EQ(clip->length(), 0.7f);
    EXPECT_TRUE(clip->loop());
    ASSERT_EQ(clip->tracks().size(), 2u);
    const BoneTrack* legs = clip->FindTrack("LegL");
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->rotations.size(), 3u);
    // 0.35 is the time of the middle key, so the sample must be that key's own angle.
    EXPECT_NEAR(AngleAboutX(*legs->SampleRotation(0.35f)), -30.0f, 0.01f);
    EXPECT_EQ(clip->FindTrack("Hips")->positions.size(), 2u);
    EXPECT_EQ(clip->FindTrack("Head"), nullptr);
}

TEST(AnimationClipDecoding, AClipWithOnlyNameAndLengthStaysValid) {
    // A "name" member wins over the name passed in, and "loop" and "bones" may be left out.
    const auto clip = DecodeAnimationClip("file", R"({"name": "Jump", "length": 1.25})");
    EXPECT_EQ(clip->name(), "Jump");
    EXPECT_FLOAT_EQ(clip->length(), 1.25f);
    EXPECT_FALSE(clip->loop());
    EXPECT_TRUE(clip->tracks().empty());
}

TEST(AnimationClipDecoding, BadInputIsAnErrorThatSaysWhere) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is a part of the full error text. Places read bones/<bone>/<list>/<index>,
    // counted from 0, so position/1 is the second key, whose time 0.5 only repeats the first. 1e30
    // parses and fails the length range, while 1e999 is too large for a double and is refused as
    // JSON.
    const Case cases[] = {
        {R"({"length": 1, "loop": 1})", "\"loop\" must be true or false"},
        {R"({"length": 1, "bones": []})", "\"bones\" must be an object"},
        {R"({"length": 1, "bones": {"Hips": 3}})", "bones/Hips must be an object"},
        {R"({"length": 1, "bones": {"Hips": {"rotations": []}}})", "bones/Hips has an unknown member \"rotations\""},
        {R"({"length": 1, "bones": {"Hips": {"rotation": {}}}})", "bones/Hips/rotation must be a list"},
        {R"({"length": 1, "bones": {"Hips": {"rotation": []}}})", "bones/Hips/rotation has no keys"},
        {R"({"length": 1, "bones": {"ArmL": {"rotation": [[0, 1, 2]]}}})", "bones/ArmL/rotation/0 must be [time, x, y, z]"},
        {R"({"length": 1, "bones": {"ArmL": {"rotation": [[0, 1, "a", 2]]}}})", "bones/ArmL/rotation/0 must hold four numbers"},
        {R"({"length": 1, "bones": {"ArmL": {"rotation": [[0, 1e300, 0, 0]]}}})", "out of range"},
        {R"({"length": 1, "bones": {"ArmL": {"rotation": [[1.5, 0, 0, 0]]}}})", "bones/ArmL/rotation/0: the time must lie within"},
        {R"({"length": 1, "bones": {"ArmL": {"rotation": [[-0.1, 0, 0, 0]]}}})", "the time must lie within"},
        {R"({"length": 1, "bones": {"ArmL": {"position": [[0.5, 0, 0, 0], [0.5, 1, 0, 0]]}}})",
         "bones/ArmL/position/1: the times must rise"},
        {R"({"length": 1, "bones": {"": {"rotation": [[0, 0, 0, 0]]}}})", "empty bone name"},
        {R"({"length": 0})", "\"length\" must be from 0.001 to 60 seconds"},
        {R"({"length": 1e-300})", "\"length\" must be from 0.001 to 60 seconds"},
        {R"({"length": 1e30})", "\"length\" must be from 0.001 to 60 seconds"},
        {R"({"length": 61})", "\"length\" must be from 0.001 to 60 seconds"},
        {R"({"length": 1e999})", "not valid JSON"},
        {R"({"length": 1, "bones": {"ArmL": {"position": [[0, 0, -1e7, 0]]}}})", "bones/ArmL/position/0 holds a number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            DecodeAnimationClip("clip", c.json);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// Bones and keys of a clip as text: `bones` bones named B0, B1, ..., each with `keys` position keys.
std::string ClipWith(int bones, int keys) {
    // ClipWith(1, 2) gives one bone B0 with keys at 0.000000 and 0.333333, all at the origin.
    std::string text = R"({"length": 1, "bones": {)";
    for (int b = 0; b < bones; ++b) {
        text += (b ? ", " : "") + std::string("\"B") + std::to_string(b) + "\": {\"position\": [";
        // Dividing by keys + 1.0 keeps each time below the length of 1, and the double avoids an
        // integer division that would make them all 0. to_string writes six decimals; at 65537
        // keys the step is about 0.000015, so the times still rise and the key limit is the only
        // error to meet.
        for (int k = 0; k < keys; ++k) text += (k ? ", [" : "[") + std::to_string(k / (keys + 1.0)) + ", 0, 0, 0]";
        text += "]}";
    }
    return text + "}}";
}

TEST(AnimationClipDecoding, HugeClipsAreRefusedWhateverTheirKeysHold) {
    struct Case {
        std::string json;
        const char* message;
    };
    // The first two rows are one over their limits. In the third, neither bone's 40000 keys pass
    // 65536 alone but the 80000 together do, so keys are counted over the whole clip and the error
    // names the second bone. The clip accepted at the end has 256 * 256 = 65536 keys, exactly the
    // limit.
    const Case cases[] = {
        {ClipWith(257, 1), "\"bones\" names more than 256 bones"},
        {ClipWith(1, 65537), "bones/B0/position: the clip holds more than 65536 keys"},
        {ClipWith(2, 40000), "bones/B1/position: the clip holds more than 65536 keys"},
        {R"({"length": 1, "bones": )" + std::string(100, '[') + std::string(100, ']') + "}", "nested more than 64 levels"},
    };
    for (const Case& c : cases) {
        // The trace shows the message and not the JSON, which runs to more than a megabyte for
        // 65537 keys.
        SCOPED_TRACE(c.message);
        try {
            DecodeAnimationClip("clip", c.json);
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // The most a clip holds still reads.
    EXPECT_EQ(DecodeAnimationClip("clip", ClipWith(256, 256))->tracks().size(), 256u);
}

}  // namespace

