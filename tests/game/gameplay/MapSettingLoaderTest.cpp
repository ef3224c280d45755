#include "engine/anim/AnimationClip.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "game/gameplay/MapSettingLoader.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace rr {
namespace {

class MapSettingLoaderTest : public test::EngineTest {
protected:
    MapSettingLoaderTest() {
        music_ = engine::AudioClip::FromPcm("song01", std::vector<float>(4410, 0.0f), 1, 44100);
        text_ = std::make_shared<engine::TextAsset>("song01", "header");
        for (const char* clip : {"Idle", "Win", "Dance", "Fall"}) clips_[clip] = std::make_shared<engine::AnimationClip>(clip, 1.0f);
        for (const char* name : {"Tile", "Rock", "Spark"}) templates_[name] = &engine::GameObject::CreateTemplate(name);
        assets_.audioClip = [this](const std::string& n) { return n == "song01" ? music_ : nullptr; };
        assets_.textAsset = [this](const std::string& n) { return n == "song01" ? text_ : nullptr; };
        assets_.animationClip = [this](const std::string& n) -> AnimationClipRef {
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
    std::map<std::string, AnimationClipRef> clips_;
    std::map<std::string, engine::GameObject*> templates_;
    AssetLookup assets_;
};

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
    EXPECT_EQ(s.starPositions[0].noteIndex, -1);
    EXPECT_EQ(s.starPositions[1].noteIndex, 9);
    ASSERT_EQ(s.beforeWinAnimChainStart.size(), 2u);
    EXPECT_EQ(s.beforeWinAnimChainStart[1], clips_["Dance"]);
    EXPECT_EQ(s.idleAnim, clips_["Idle"]);
    EXPECT_TRUE(s.wallDieAnim.empty());

    const MapSetting defaults;
    EXPECT_EQ(s.scoreOnCompleteAPlatform, defaults.scoreOnCompleteAPlatform);
    EXPECT_FLOAT_EQ(s.kDefaultLengthFactor, defaults.kDefaultLengthFactor);
    EXPECT_FLOAT_EQ(s.kGravityAcceleration, defaults.kGravityAcceleration);
    EXPECT_TRUE(s.defaultDieAnim.empty());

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
    EXPECT_FALSE(t.noteHitParticle);
    EXPECT_FALSE(t.jumpUpParticle);
}

TEST_F(MapSettingLoaderTest, BadAssetsNameTheAssetAndMember) {
    struct Case {
        const char* json;
        const char* message;
    };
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
    try {
        MapSettingLoader::LoadMapSetting("{\"music\": ", "song", assets_);
        ADD_FAILURE();
    } catch (const DataAssetError& e) {
        EXPECT_NE(std::string(e.what()).find("map setting 'song' is not valid JSON"), std::string::npos) << e.what();
    }
    EXPECT_THROW(MapSettingLoader::LoadThemeSetting(R"({"Decorators": ["Nope"]})", "t", assets_), DataAssetError);
    EXPECT_THROW(MapSettingLoader::LoadMapSetting(R"({"idleAnim": "Idle"})", "song", AssetLookup{}), DataAssetError);
}

}  // namespace
}  // namespace rr
