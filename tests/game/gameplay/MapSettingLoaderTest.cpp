/*
 * Feeds JSON text to MapSettingLoader and checks the MapSetting or ThemeSetting that comes back,
 * or the exact error text when the input is refused. The fixture fills an AssetLookup with
 * callbacks over in-memory maps, so a name in the JSON resolves to an object the test can compare
 * against. Loading and completeness are separate steps for a map setting: a load accepts missing
 * music or notes, and RequireLevelAssets refuses them afterwards. A theme has its tiles checked
 * during the load itself. The last test goes through real files in a temporary folder.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "game/gameplay/MapSettingLimits.h"
#include "game/gameplay/MapSettingLoader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SongText.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace rr {
namespace {

// The lookup callbacks capture this and read the maps below, so assets_ must not be used after the
// fixture is gone.
class MapSettingLoaderTest : public test::EngineTest {
protected:
    MapSettingLoaderTest() {
        // 4410 mono samples at 44100 Hz give a silent clip of 0.1 s.
        music_ = engine::AudioClip::FromPcm("song01", std::vector<float>(4410, 0.0f), 1, 44100);
        text_ = std::make_shared<engine::TextAsset>("song01", test::SongText({test::NoteLine(0, 0.5f)}));
        // A header line with no note lines: the name resolves and the load succeeds, but
        // RequireLevelAssets finds no notes in it.
        texts_["empty"] = std::make_shared<engine::TextAsset>("empty", "header");
        // Column 16 of the only note is overwritten with -1, a duration outside 0 to 10 s. The
        // name still resolves, so the fault shows up only when the song text is parsed.
        texts_["broken"] = std::make_shared<engine::TextAsset>("broken", test::SongText({test::NoteLine(0, 0.5f, {{16, "-1"}})}));
        for (const char* clip : {"Idle", "Win", "Dance", "Fall"}) clips_[clip] = std::make_shared<engine::AnimationClip>(clip, 1.0f);
        // The map keeps plain addresses and owns nothing; tests compare these addresses with the
        // references a theme holds.
        for (const char* name : {"Tile", "Rock", "Spark"}) templates_[name] = &engine::GameObject::CreateTemplate(name);
        // An unknown name yields null, which the loader must turn into an error naming the asset.
        assets_.audioClip = [this](const std::string& n) { return n == "song01" ? music_ : nullptr; };
        assets_.textAsset = [this](const std::string& n) -> std::shared_ptr<const engine::TextAsset> {
            if (n == "song01") return text_;
            auto it = texts_.find(n);
            return it == texts_.end() ? nullptr : it->second;
        };
        assets_.animationClip = [this](const std::string& n) -> AnimationClipRef {
            // find is used rather than operator[], which would insert a null entry for each
            // unknown name.
            auto it = clips_.find(n);
            return it == clips_.end() ? nullptr : it->second;
        };
        assets_.objectTemplate = [this](const std::string& n) -> engine::Ref<engine::GameObject> {
            auto it = templates_.find(n);
            return it == templates_.end() ? nullptr : it->second;
        };
    }

    std::shared_ptr<const engine::AudioClip> music_;
    std::shared_ptr<const engine::TextAsset> text_;
    std::map<std::string, std::shared_ptr<const engine::TextAsset>> texts_;
    std::map<std::string, AnimationClipRef> clips_;
    std::map<std::string, engine::GameObject*> templates_;
    AssetLookup assets_;
};

// Covers the lenient side of loading: an unknown member is skipped whatever it holds, null gives
// an empty value, and an absent member keeps its default.
TEST_F(MapSettingLoaderTest, ReadsMembersByNameAndKeepsDefaultsForTheRest) {
    const MapSetting s = MapSettingLoader::LoadMapSetting(R"({
        "kEnableDebug": true, "music": "song01", "songData": "song01",
        "scoreOnHitANote": 30, "kLengthFactor": 12.5, "kMapPlatformBufferCount": 5,
        "starPositions": [{"percent": 0.5}, {"percent": 1, "noteIndex": 9}],
        "beforeWinAnimChainStart": ["Dance", "Dance"], "winAnimChain": ["Win"], "idleAnim": "Idle",
        "wallDieAnim": null, "someFutureMember": {"anything": [1, 2]}
    })", "song01", assets_);

    EXPECT_EQ(s.name, "song01");
    EXPECT_TRUE(s.kEnableDebug);
    EXPECT_EQ(s.music, music_);
    EXPECT_EQ(s.songData, text_);
    EXPECT_EQ(s.scoreOnHitANote, 30);
    EXPECT_FLOAT_EQ(s.kLengthFactor, 12.5f);
    EXPECT_EQ(s.kMapPlatformBufferCount, 5);
    ASSERT_EQ(s.starPositions.size(), 2u);
    EXPECT_FLOAT_EQ(s.starPositions[0].percent, 0.5f);
    // The first star gives no noteIndex, so it stays at -1.
    EXPECT_EQ(s.starPositions[0].noteIndex, -1);
    EXPECT_EQ(s.starPositions[1].noteIndex, 9);
    // A name listed twice is kept twice, because a chain is a sequence and not a set.
    ASSERT_EQ(s.beforeWinAnimChainStart.size(), 2u);
    EXPECT_EQ(s.beforeWinAnimChainStart[1], clips_["Dance"]);
    EXPECT_EQ(s.idleAnim, clips_["Idle"]);
    EXPECT_TRUE(s.wallDieAnim.empty());

    // Comparing with a freshly built MapSetting instead of literals keeps these checks valid when
    // a default is tuned.
    const MapSetting defaults;
    EXPECT_EQ(s.scoreOnCompleteAPlatform, defaults.scoreOnCompleteAPlatform);
    EXPECT_FLOAT_EQ(s.kDefaultLengthFactor, defaults.kDefaultLengthFactor);
    EXPECT_FLOAT_EQ(s.kGravityAcceleration, defaults.kGravityAcceleration);
    EXPECT_TRUE(s.defaultDieAnim.empty());

    // With no names in the JSON nothing has to be looked up, so a default-built lookup is enough.
    // The three stars are the defaults.
    const MapSetting empty = MapSettingLoader::LoadMapSetting("{}", "empty", AssetLookup{});
    EXPECT_EQ(empty.starPositions.size(), 3u);
    EXPECT_EQ(empty.music, nullptr);
}

TEST_F(MapSettingLoaderTest, ReadsThemes) {
    const ThemeSetting t = MapSettingLoader::LoadThemeSetting(
        R"({"Decorators": ["Tile", "Rock"], "landingParticle": "Spark", "jumpUpParticle": null})", "forest", assets_);
    EXPECT_EQ(t.name, "forest");
    ASSERT_EQ(t.Decorators.size(), 2u);
    EXPECT_EQ(t.Decorators[1].get(), templates_["Rock"]);
    EXPECT_EQ(t.landingParticle.get(), templates_["Spark"]);
    // noteHitParticle is absent from the JSON and jumpUpParticle is null; both end as an empty
    // reference, not an error.
    EXPECT_FALSE(t.noteHitParticle);
    EXPECT_FALSE(t.jumpUpParticle);
}

// The whole message is compared, so rewording an error in the loader means updating this table
// too.
TEST_F(MapSettingLoaderTest, BadAssetsNameTheAssetAndMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    // These values have the wrong type or do not fit the member's type. 3000000000 is above the
    // largest 32-bit int, 2147483647, and 1e300 is a valid double but far above the largest float,
    // about 3.4e38, so both are called out of range without quoting limits.
    const Case cases[] = {
        {R"({"kLengthFactor": "fast"})", "map setting 'song': member \"kLengthFactor\" must be a number"},
        {R"({"scoreOnHitANote": 1.5})", "map setting 'song': member \"scoreOnHitANote\" must be a whole number"},
        {R"({"scoreOnHitANote": 3000000000})", "map setting 'song': member \"scoreOnHitANote\" is out of range"},
        {R"({"kStartTimePadding": 1e300})", "map setting 'song': member \"kStartTimePadding\" is out of range"},
        {R"({"kEnableDebug": 1})", "map setting 'song': member \"kEnableDebug\" must be true or false"},
        {R"({"music": "missing"})",
         "map setting 'song': member \"music\" names an audio clip 'missing' that does not exist"},
        {R"({"songData": 3})", "map setting 'song': member \"songData\" must be the name of a text asset"},
        {R"({"winAnimChain": "Win"})", "map setting 'song': member \"winAnimChain\" must be a list of animation clip names"},
        {R"({"winAnimChain": ["Win", null]})", "map setting 'song': member \"winAnimChain\" has an empty entry"},
        {R"({"starPositions": [0.3]})", "map setting 'song': member \"starPositions\" must hold objects with percent and noteIndex"},
        {R"([1, 2])", "map setting 'song' is not a JSON object"},
    };
    for (const auto& c : cases) {
        try {
            MapSettingLoader::LoadMapSetting(c.json, "song", assets_);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataAssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Text the parser itself rejects. 1e999 exceeds the largest double, about 1.8e308, so it fails
    // here, while 1e300 above parses and fails later at the float. The third text overflows the
    // same way despite the zeros that lead its exponent.
    for (const char* text : {"{\"music\": ", "{\"kLengthFactor\": 1e999}", "999999999e000597"}) {
        try {
            MapSettingLoader::LoadMapSetting(text, "song", assets_);
            ADD_FAILURE() << text;
        } catch (const DataAssetError& e) {
            // Only the start of the message is fixed by this test; what follows it may vary with
            // the parse error.
            EXPECT_NE(std::string(e.what()).find("map setting 'song' is not valid JSON"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(MapSettingLoader::LoadThemeSetting(R"({"Decorators": ["Nope"]})", "t", assets_), DataAssetError);
    // The same name loads with assets_, so the default-built lookup is what fails here, and it
    // must surface as a DataAssetError like other bad data.
    EXPECT_THROW(MapSettingLoader::LoadMapSetting(R"({"idleAnim": "Idle"})", "song", AssetLookup{}), DataAssetError);
}

// Values a member holds but the game cannot place, each named with its member and range.
TEST_F(MapSettingLoaderTest, ValuesTheGameCannotPlaceAreRefused) {
    struct Case {
        std::string json;
        const char* message;
    };
    const std::string m = "map setting 'song': member ";
    // One name plus 64 more makes 65, one above the 64 a list may hold.
    std::string longChain = "\"Win\"";
    for (int i = 0; i < 64; ++i) longChain += ", \"Win\"";
    // The values here mostly fit their type and fail on the game's own limits, so the message
    // quotes the range and the value. 1e20 fits a float and is refused against 1000, and
    // 2000000000 fits an int and is refused against 100000; 1e300 does not fit a float, so it gets
    // the shorter message. Stars are refused as out of order for percents 0.6 then 0.3 and also
    // for note indices 20 then 10. Note index -2 is refused, while -1 is what a star holds when
    // none is given.
    const Case cases[] = {
        {R"({"kLengthFactor": 1e20})", "\"kLengthFactor\" must be 1 to 1000, not 1e+20"},
        {R"({"kLengthFactor": 0})", "\"kLengthFactor\" must be 1 to 1000, not 0"},
        {R"({"kLengthFactor": -10})", "\"kLengthFactor\" must be 1 to 1000, not -10"},
        {R"({"kLengthFactor": 1e300})", "\"kLengthFactor\" is out of range"},
        {R"({"kGravityAcceleration": 9.8})", "\"kGravityAcceleration\" must be -1000 to -0.1, not 9.8"},
        {R"({"kBiasedGravityAcceleration": 0})", "\"kBiasedGravityAcceleration\" must be -1000 to -0.1, not 0"},
        {R"({"kMapPlatformBufferCount": 1000000000})", "\"kMapPlatformBufferCount\" must be 0 to 100, not 1000000000"},
        {R"({"kMapDecoratorPreloadCount": -1})", "\"kMapDecoratorPreloadCount\" must be 0 to 100, not -1"},
        {R"({"scoreOnHitANote": -15})", "\"scoreOnHitANote\" must be 0 to 100000, not -15"},
        {R"({"scoreOnHitANote": 2000000000})", "\"scoreOnHitANote\" must be 0 to 100000, not 2000000000"},
        {R"({"kMaxEndTimePadding": -1})", "\"kMaxEndTimePadding\" must be 0 to 60, not -1"},
        {R"({"kMapPlatformLoadNextThreshold": 0})", "\"kMapPlatformLoadNextThreshold\" must be 3 to 60, not 0"},
        {R"({"starPositions": [{"percent": 0.1}, {"percent": 0.2}, {"percent": 0.3}, {"percent": 0.4}]})",
         "\"starPositions\" has 4 stars, a level has 3 at most"},
        {R"({"starPositions": [{"percent": 0.6}, {"percent": 0.3}]})", "\"starPositions\" must be in ascending order"},
        {R"({"starPositions": [{"noteIndex": 20}, {"percent": 0.5, "noteIndex": 10}]})",
         "\"starPositions\" must be in ascending order"},
        {R"({"starPositions": [{"percent": 1.5}]})", "\"starPositions\" has a star at percent 1.5, outside 0 to 1"},
        {R"({"starPositions": [{"percent": -0.1}]})", "\"starPositions\" has a star at percent -0.1, outside 0 to 1"},
        {R"({"starPositions": [{"noteIndex": -2}]})", "\"starPositions\" has a star at note index -2"},
        {R"({"winAnimChain": [)" + longChain + "]}", "\"winAnimChain\" lists 65 names, more than the 64 a record may hold"},
    };
    for (const auto& c : cases) {
        try {
            MapSettingLoader::LoadMapSetting(c.json, "song", assets_);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataAssetError& e) {
            EXPECT_EQ(std::string(e.what()), m + c.message);
        }
    }
}

// Each limit is wired to its own member: both ends load into that member, just beyond them is refused.
TEST_F(MapSettingLoaderTest, EveryNumberLoadsAtTheEndsOfItsRangeAndNoFurther) {
    // Each limit carries the JSON key, a pointer to the MapSetting field, and min and max. Reading
    // the field back through that pointer catches a limit whose key and field belong to different
    // members. The lambda is generic so that float and int limits share it.
    const auto check = [this](const auto& limit, auto beyondMin, auto beyondMax) {
        for (const auto value : {limit.min, limit.max}) {
            // Doubled braces are literal braces to fmt, so a limit for scoreOnHitANote with the
            // value 0 produces {"scoreOnHitANote": 0}.
            const MapSetting s = MapSettingLoader::LoadMapSetting(
                fmt::format(R"({{"{}": {}}})", limit.member, value), "song", assets_);
            // Exact equality works for floats because fmt prints the shortest text that reads back
            // as the same value.
            EXPECT_EQ(s.*limit.field, value) << limit.member;
        }
        for (const auto value : {beyondMin, beyondMax})
            EXPECT_THROW(MapSettingLoader::LoadMapSetting(fmt::format(R"({{"{}": {}}})", limit.member, value), "song",
                                                          assets_),
                         DataAssetError)
                << limit.member << " " << value;
    };
    // The step outside grows with the limit so float rounding cannot swallow it, and the 1 keeps
    // it above zero for a limit of 0. For kLengthFactor, 1 to 1000, the refused values are about
    // 0.98 and 1010.01.
    for (const auto& limit : MapSettingLimits::kFloats)
        check(limit, limit.min - 0.01f * (1.0f + std::fabs(limit.min)), limit.max + 0.01f * (1.0f + std::fabs(limit.max)));
    // Whole numbers are tried at the very next value: 0 to 100000 is tested with -1 and 100001. A
    // limit at the end of the int range would overflow this arithmetic.
    for (const auto& limit : MapSettingLimits::kInts) check(limit, limit.min - 1, limit.max + 1);
    // And the defaults are within them, so a setting that leaves a member out is a good one.
    const MapSetting defaults;
    for (const auto& limit : MapSettingLimits::kFloats) {
        EXPECT_GE(defaults.*limit.field, limit.min) << limit.member;
        EXPECT_LE(defaults.*limit.field, limit.max) << limit.member;
    }
}

TEST_F(MapSettingLoaderTest, ALevelNeedsItsMusicAndNotesAndAThemeItsTiles) {
    // Turns a call into its error text so that success and failure compare the same way. Another
    // type of exception passes through and fails the test.
    const auto problem = [](const auto& load) -> std::string {
        try {
            load();
        } catch (const DataAssetError& e) {
            return e.what();
        }
        return "no error";
    };
    // The load succeeds without music; the refusal comes from the separate call below.
    MapSetting s = MapSettingLoader::LoadMapSetting(R"({"songData": "song01"})", "quiet", assets_);
    EXPECT_EQ(problem([&] { MapSettingLoader::RequireLevelAssets(s); }),
              "map setting 'quiet': member \"music\" is missing: a level cannot play without its audio");
    s = MapSettingLoader::LoadMapSetting(R"({"music": "song01", "songData": null})", "empty", assets_);
    EXPECT_EQ(problem([&] { MapSettingLoader::RequireLevelAssets(s); }),
              "map setting 'empty': member \"songData\" is missing: a level cannot play without its notes");
    // Loading resolves the name without looking for notes, so a text with only a header gets this
    // far.
    s = MapSettingLoader::LoadMapSetting(R"({"music": "song01", "songData": "empty"})", "none", assets_);
    EXPECT_EQ(problem([&] { MapSettingLoader::RequireLevelAssets(s); }),
              "map setting 'none': member \"songData\" names the song text 'empty', which has no notes");
    s = MapSettingLoader::LoadMapSetting(R"({"music": "song01", "songData": "broken"})", "bad", assets_);
    EXPECT_EQ(problem([&] { MapSettingLoader::RequireLevelAssets(s); }),
              "map setting 'bad': member \"songData\" names the song text 'broken', which cannot be read: Duration "
              "out of range: \"-1\" (0 to 10 s) (line 2, column 16, beforeLandingDuration)");
    s = MapSettingLoader::LoadMapSetting(R"({"music": "song01", "songData": "song01"})", "full", assets_);
    EXPECT_EQ(problem([&] { MapSettingLoader::RequireLevelAssets(s); }), "no error");

    // Absent, empty and null lists all count as no tiles and get the same message.
    for (const char* json : {"{}", R"({"Decorators": []})", R"({"Decorators": null})"})
        EXPECT_EQ(problem([&] { MapSettingLoader::LoadThemeSetting(json, "bare", assets_); }),
                  "theme 'bare': member \"Decorators\" must name at least one object template")
            << json;
    // The object is level 1, so the 64th bracket opens level 65. The text before the first bracket
    // is 15 bytes long, which puts that bracket at byte 15 + 63 = 78, counted from zero. The
    // brackets are balanced, so depth is the only thing wrong with the syntax.
    const std::string deep = R"({"Decorators": )" + std::string(70, '[') + std::string(70, ']') + "}";
    EXPECT_EQ(problem([&] { MapSettingLoader::LoadThemeSetting(deep, "deep", assets_); }),
              "theme 'deep' is nested more than 64 levels deep (at byte 78)");
    // Decorators is not a map setting member, yet the text is refused: the depth limit holds for
    // members the loader would otherwise skip.
    EXPECT_EQ(problem([&] { MapSettingLoader::LoadMapSetting(deep, "deep", assets_); }),
              "map setting 'deep' is nested more than 64 levels deep (at byte 78)");
}

TEST_F(MapSettingLoaderTest, AShippedThemeThatCannotBeUsedIsNamedByItsFile) {
    test::TempFolder assets("themes");
    // The loader is given only the root folder and the theme name, so this layout has to match the
    // path it builds.
    const auto folder = assets.path() / "AssetBundle" / "Android" / "themes";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, destroyed at the end of the statement, so the file is written out
    // and closed before the loader opens it.
    std::ofstream(folder / "Bare.json") << R"({"Decorators": ["Tile", "Nope"]})";
    // A directory with a theme's file name, to reach the case where the path exists but cannot be
    // read as a file.
    std::filesystem::create_directories(folder / "Folder.json");
    const auto message = [&](const std::string& name) -> std::string {
        try {
            MapSettingLoader::LoadShippedTheme(assets.path(), name, assets_);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    // The file path is put in front of the ordinary theme error. Tile resolves, so the second
    // entry, Nope, is the one named.
    EXPECT_EQ(message("Bare"), (folder / "Bare.json").string() +
                                   ": theme 'Bare': member \"Decorators\" names an object template 'Nope' that does not exist");
    EXPECT_EQ(message("Folder"), (folder / "Folder.json").string() + ": is a folder, not a file");
    EXPECT_EQ(message("Absent"), (folder / "Absent.json").string() + ": no theme there");
}

}  // namespace
}  // namespace rr
