// Every number in every shipped data file, changed to a value no file may hold, is refused by the
// loader of that file with an error naming the member: map settings, the game settings, object
// templates and animation clips. The shipped files are the fixtures, so a member added to any of
// them is covered without a new test.

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDecoders.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetError.h"
#include "engine/core/ComponentRegistry.h"
#include "game/data/GameSetting.h"
#include "game/gameplay/MapSettingLoader.h"
#include "game/scenes/GameComponents.h"
#include "tests/hostile/BadInputs.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rr::test {
namespace {

const std::filesystem::path kData = std::filesystem::path(RR_SOURCE_ASSETS_DIR) / "AssetBundle" / "Android";

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder, const std::string& ending) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().string().ends_with(ending)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Whether `error` names a member on the way to the number: "/starPositions/0/percent" may be
// reported as "percent" or as "starPositions".
bool NamesAMemberOf(const std::string& error, const nlohmann::json::json_pointer& at) {
    for (nlohmann::json::json_pointer p = at; !p.empty(); p = p.parent_pointer()) {
        const std::string& token = p.back();
        const bool index = token.find_first_not_of("0123456789") == std::string::npos;
        if (!index && error.find(token) != std::string::npos) return true;
    }
    return false;
}

// Changes each number of `document` in turn to each bad value and expects `load` to refuse the
// result with an error that names the member. `wrongKindsFor` numbers (the first ones) also get
// the values of the wrong kind, the rest only the numbers beyond float, to keep the sweep short.
void ExpectEveryNumberGuarded(const std::filesystem::path& file, const std::function<void(const nlohmann::json&)>& load,
                              std::size_t wrongKindsFor, std::vector<BadValue> extra = {}) {
    SCOPED_TRACE(file.string());
    const nlohmann::json document = nlohmann::json::parse(ReadText(file));
    ASSERT_NO_THROW(load(document)) << "the shipped file itself must load";
    std::vector<BadValue> values = NonFiniteAndWrongKindValues();
    values.insert(values.end(), extra.begin(), extra.end());
    const auto members = NumberMembers(document);
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (const BadValue& bad : values) {
            const bool number = bad.value.is_number();
            if (!number && i >= wrongKindsFor) continue;
            nlohmann::json changed = document;
            changed[members[i]] = bad.value;
            std::string error;
            try {
                load(changed);
            } catch (const std::exception& e) {
                error = e.what();
            }
            EXPECT_NE(error, "") << members[i].to_string() << " = " << bad.name << " was accepted";
            if (!error.empty()) {
                EXPECT_TRUE(NamesAMemberOf(error, members[i])) << members[i].to_string() << ": " << error;
            }
        }
    }
}

class ShippedDataMutationTest : public EngineTest {
protected:
    ShippedDataMutationTest() {
        // Every name resolves, so that only the numbers decide.
        music_ = engine::AudioClip::FromPcm("music", std::vector<float>(4410, 0.0f), 1, 44100);
        text_ = std::make_shared<engine::TextAsset>("level", "");
        clip_ = std::make_shared<engine::AnimationClip>("clip", 1.0f);
        template_ = &engine::GameObject::CreateTemplate("template");
        lookup_.audioClip = [this](const std::string&) { return music_; };
        lookup_.textAsset = [this](const std::string&) { return text_; };
        lookup_.animationClip = [this](const std::string&) -> AnimationClipRef { return clip_; };
        lookup_.objectTemplate = [this](const std::string&) -> engine::Ref<engine::GameObject> { return template_; };
        scenes::RegisterGameComponents(registry_);
    }

    std::shared_ptr<const engine::AudioClip> music_;
    std::shared_ptr<const engine::TextAsset> text_;
    AnimationClipRef clip_;
    engine::GameObject* template_ = nullptr;
    AssetLookup lookup_;
    engine::ComponentRegistry registry_;
};

TEST_F(ShippedDataMutationTest, MapSettings) {
    for (const auto& file : FilesUnder(kData / "songs" / "songsettings", ".json"))
        ExpectEveryNumberGuarded(
            file, [&](const nlohmann::json& j) { MapSettingLoader::LoadMapSetting(j, file.stem().string(), lookup_); },
            SIZE_MAX, {{"1e20", 1e20}, {"-1e9", -1e9}});
}

TEST_F(ShippedDataMutationTest, GameSettings) {
    ExpectEveryNumberGuarded(
        kData / "jsonfiles" / "configs" / "GameSettingJson.json",
        [](const nlohmann::json& j) { GameSetting::FromJson(j.dump()); }, SIZE_MAX, {{"1e20", 1e20}, {"-1e9", -1e9}});
}

TEST_F(ShippedDataMutationTest, ObjectTemplates) {
    for (const auto& file : FilesUnder(kData / "prefabs", ".prefab.json"))
        ExpectEveryNumberGuarded(
            file,
            [&](const nlohmann::json& j) {
                engine::GameObject& root = engine::BuildObjectTemplate(j, file.stem().string(), file.string(), registry_);
                engine::Destroy(root);
                Frames(1);
            },
            8);
}

TEST_F(ShippedDataMutationTest, AnimationClips) {
    for (const auto& file : FilesUnder(kData / "animations", ".json"))
        ExpectEveryNumberGuarded(
            file, [&](const nlohmann::json& j) { engine::asset_detail::DecodeAnimationClip(file.stem().string(), j.dump()); },
            8);
}

}  // namespace
}  // namespace rr::test
