// Files under the player-data folder: what goes in comes back; a relative path that would leave
// the folder is refused with an error and touches nothing; empty paths give the empty answers.

#include "game/resources/FileUtilities.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

// Calls FileUtilities directly on the fixture's temporary folder, with no back end and no frames.
// The steps of the round trip build on each other: the saved file is loaded, listed and deleted,
// and the later answers depend on it being gone. The refusal test plants a file beside the folder
// and reads it again at the end to prove it unchanged.
class FileUtilitiesTest : public ResourceFixture {};

TEST_F(FileUtilitiesTest, FilesRoundTripUnderTheFolder) {
    // Nothing has created "cache" yet, so SaveFile must make the missing folder. It returns the
    // full path, which the checks below reuse.
    const auto path = FileUtilities::SaveFile("bytes", "cache/pic.png");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, data_.path().string() + "/cache/pic.png");
    EXPECT_EQ(FileUtilities::LoadFile("cache/pic.png"), "bytes");
    EXPECT_EQ(FileUtilities::LoadFile(*path, true), "bytes");
    EXPECT_TRUE(FileUtilities::IsFileExist("cache/pic.png"));
    EXPECT_EQ(FileUtilities::GetFiles("cache"), std::vector<std::string>{*path});
    EXPECT_TRUE(FileUtilities::DeleteFile("cache/pic.png"));
    EXPECT_FALSE(FileUtilities::DeleteFile("cache/pic.png"));
    EXPECT_EQ(FileUtilities::LoadFile("cache/pic.png"), std::nullopt);
    EXPECT_FALSE(FileUtilities::IsFileExist(""));
    EXPECT_EQ(FileUtilities::SaveFile("x", ""), std::nullopt);
    EXPECT_EQ(FileUtilities::GetFiles("missing"), std::nullopt);
}

TEST_F(FileUtilitiesTest, PathsThatWouldLeaveTheFolderAreRefused) {
    const std::filesystem::path outside = data_.path().parent_path() / ("outside-" + data_.path().filename().string());
    std::ofstream(outside) << "keep";
    const std::string name = outside.filename().string();
    // A plain climb, a climb that first enters a subfolder, a full path, and a climb written with
    // a backslash, which is an ordinary name character on some systems.
    for (const std::string& path : {"../" + name, "cache/../../" + name, outside.string(), "..\\" + name}) {
        log_.clear();
        EXPECT_EQ(FileUtilities::SaveFile("overwritten", path), std::nullopt) << path;
        EXPECT_EQ(FileUtilities::LoadFile(path), std::nullopt) << path;
        EXPECT_FALSE(FileUtilities::DeleteFile(path)) << path;
        EXPECT_EQ(FileUtilities::GetWritablePath(path), std::nullopt) << path;
        // One error from each of the four calls above; the log is cleared for every path.
        EXPECT_EQ(log_.count("may not leave the player-data folder"), 4) << path;
    }
    // With true the full path is taken as it is, so the same file that was refused above can be
    // read.
    EXPECT_EQ(FileUtilities::LoadFile(outside.string(), true), "keep");
    std::filesystem::remove(outside);
}

TEST_F(FileUtilitiesTest, ACacheFileNameGetsOnePngEnding) {
    EXPECT_EQ(ResourceLoaderManager::CacheFileName("promo"), "promo.png");
    EXPECT_EQ(ResourceLoaderManager::CacheFileName("promo.png"), "promo.png");
    EXPECT_EQ(ResourceLoaderManager::CacheFileName("promo.png.bak"), "promo.png.bak");
}

}  // namespace
}  // namespace rr::test
