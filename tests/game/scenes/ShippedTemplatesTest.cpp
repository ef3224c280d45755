// Every shipped object template reads from its file with every component kind the game registers,
// within the bounds the template reader sets on numbers, counts and placement, and copies into a
// scene. A bound drawn too tight for the shipped data fails here, naming the file and the member.

#include "engine/assets/ObjectTemplateReader.h"
#include "engine/core/AssetError.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/scenes/GameComponents.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rr {
namespace {

namespace fs = std::filesystem;

class ShippedTemplatesTest : public rr::test::EngineTest {
protected:
    ShippedTemplatesTest() { scenes::RegisterGameComponents(registry_); }
    engine::ComponentRegistry registry_;
};

TEST_F(ShippedTemplatesTest, EveryTemplateFileReadsAndCopies) {
    const fs::path root = fs::path(RR_BUILT_ASSETS_DIR) / "AssetBundle" / "Android";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().string().ends_with(".prefab.json")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 30u) << "the shipped templates are under " << root;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string name = file.filename().string().substr(0, file.filename().string().size() - 12);
        try {
            engine::GameObject& read = engine::LoadObjectTemplateFile(file, name, registry_);
            engine::GameObject& copy = engine::Instantiate(read);
            EXPECT_EQ(copy.transform().childCount(), read.transform().childCount());
            engine::Destroy(copy);
            engine::Destroy(read);
        } catch (const engine::AssetError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    Frames(1);
}

}  // namespace
}  // namespace rr
