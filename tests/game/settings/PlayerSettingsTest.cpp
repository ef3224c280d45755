// The stored settings: what is read back, and how values that cannot be are repaired.

#include "game/settings/PlayerSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace rr {
namespace {

TEST(PlayerSettingsJsonTest, EverySettingSurvivesTheRoundTrip) {
    PlayerSettings s;
    s.musicVolume = 0.3f;
    // Zero sits exactly on the lower bound of a volume, so it has to come back as it is and must
    // not be counted as a repair.
    s.effectsVolume = 0.0f;
    s.audioOffsetMs = -45;
    s.fullscreen = s.reducedMotion = s.showFrameRate = true;
    std::vector<std::string> repairs;
    // Dumping and parsing again takes the values through real JSON text, so 0.3f must survive
    // being written out as decimals.
    EXPECT_EQ(PlayerSettings::FromJson(nlohmann::json::parse(s.ToJson().dump()), repairs), s);
    EXPECT_TRUE(repairs.empty());
}

TEST(PlayerSettingsJsonTest, ValuesThatCannotBeAreRepairedToTheNearestSoundOne) {
    struct Case {
        const char* json;
        PlayerSettings expected;
        bool repaired;
    };
    const auto with = [](auto change) {
        PlayerSettings s;
        change(s);
        return s;
    };
    // Volumes are held to 0..1 and offsets to -500..500, with fractions rounded, so 12.6 gives 13.
    // A value of the wrong type falls back to its default, except that the number 1 still turns a
    // switch on, though it counts as a repair. Unknown keys are passed over without one.
    const Case cases[] = {
        {R"({})", PlayerSettings{}, false},
        {R"({"musicVolume": 1.7})", with([](PlayerSettings& s) { s.musicVolume = 1.0f; }), true},
        {R"({"effectsVolume": -0.2})", with([](PlayerSettings& s) { s.effectsVolume = 0.0f; }), true},
        {R"({"musicVolume": "loud"})", PlayerSettings{}, true},
        {R"({"audioOffsetMs": 9000})", with([](PlayerSettings& s) { s.audioOffsetMs = 500; }), true},
        {R"({"audioOffsetMs": -600})", with([](PlayerSettings& s) { s.audioOffsetMs = -500; }), true},
        {R"({"audioOffsetMs": 12.6})", with([](PlayerSettings& s) { s.audioOffsetMs = 13; }), true},
        {R"({"audioOffsetMs": 1e300})", with([](PlayerSettings& s) { s.audioOffsetMs = 500; }), true},
        {R"({"fullscreen": 1})", with([](PlayerSettings& s) { s.fullscreen = true; }), true},
        {R"({"reducedMotion": "yes"})", PlayerSettings{}, true},
        {R"({"showFrameRate": true, "unknown": 3})", with([](PlayerSettings& s) { s.showFrameRate = true; }), false},
        {R"([1, 2])", PlayerSettings{}, true},
        {R"(null)", PlayerSettings{}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> repairs;
        EXPECT_EQ(PlayerSettings::FromJson(nlohmann::json::parse(c.json), repairs), c.expected) << c.json;
        EXPECT_EQ(!repairs.empty(), c.repaired) << c.json;
    }
}

TEST(PlayerSettingsJsonTest, SanitizedKeepsEveryValueWithinItsBounds) {
    PlayerSettings s;
    // NaN compares false with every bound, so a clamp made of plain comparisons could let it
    // through; the expected result is full volume.
    s.musicVolume = std::numeric_limits<float>::quiet_NaN();
    s.effectsVolume = 4.0f;
    s.audioOffsetMs = std::numeric_limits<std::int32_t>::min();
    const PlayerSettings sound = s.Sanitized();
    EXPECT_EQ(sound.musicVolume, 1.0f);
    EXPECT_EQ(sound.effectsVolume, 1.0f);
    EXPECT_EQ(sound.audioOffsetMs, PlayerSettings::kMinAudioOffsetMs);
}

}  // namespace
}  // namespace rr
