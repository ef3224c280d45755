// Sprites by name from PNG folders: the first folder that has a name wins, broken files and names
// that would leave the folders are logged and read as none, and the cache asks once per name.

#include "engine/core/Log.h"
#include "engine/render/SpriteSource.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using ::testing::HasSubstr;

const fs::path kHero = fs::path(RR_TEST_DATA_DIR) / "assets/AssetBundle/Android/sprites/characteravatar/Hero.png";

TEST(SpriteSourceTest, TheFirstFolderWithTheNameWinsAndBadFilesOrNamesReadAsNone) {
    rr::test::TempFolder temp("sprites");
    const fs::path first = temp.path() / "first";
    const fs::path second = temp.path() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    fs::copy_file(kHero, second / "Hero.png");
    fs::copy_file(kHero, first / "Both.png");
    std::ofstream(second / "Both.png") << "broken";  // never read: the first folder has it
    std::ofstream(first / "Broken.png") << "broken";
    fs::copy_file(kHero, temp.path() / "Outside.png");

    engine::SpriteCache cache;
    cache.SetSource(engine::SpriteFolderSource({first, second}));
    engine::LogCapture log;
    const engine::Sprite* hero = cache.Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(hero->width(), 2);
    EXPECT_NE(cache.Find("Both"), nullptr);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());

    EXPECT_EQ(cache.Find("Broken"), nullptr);
    EXPECT_EQ(cache.Find("Broken"), nullptr);
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("sprite 'Broken'"));
    EXPECT_THAT(errors[0], HasSubstr((first / "Broken.png").string()));

    log.clear();
    for (const char* name : {"../Outside", "first/Both", ".."}) EXPECT_EQ(cache.Find(name), nullptr) << name;
    EXPECT_EQ(log.count("not a plain file name"), 3);
    EXPECT_EQ(cache.Find("Nowhere"), nullptr);
    EXPECT_EQ(log.count("sprite 'Nowhere' not found"), 1);
    EXPECT_EQ(cache.Find(""), nullptr);
    // The same picture for the same name, for as long as the cache lives.
    EXPECT_EQ(cache.Find("Hero"), hero);
}

}  // namespace
