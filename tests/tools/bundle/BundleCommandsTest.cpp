// rr-tool bundle: the committed bundle is what its command makes of the committed folder; a folder
// with a file that is no picture or text is refused before the output is touched; list names the
// entries of a good file and refuses a cut one.

#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Reads in binary mode so that the comparison is byte for byte on every platform. A file that
// cannot be opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BundleCommandsTest, TheShippedBundleIsPackedFromItsFolder) {
    rr::test::TempFolder folder("bundle");
    const fs::path out = folder.path() / "AssetBundles";
    // The assets and tools folders sit side by side, so the parent of the assets folder is the
    // root of both.
    const fs::path source = fs::path(RR_SOURCE_ASSETS_DIR).parent_path() / "tools" / "bundle" / "shipped";
    const ToolRun pack = RunWith({"bundle", "pack", source.string(), "--out", out.string()});
    // Stops here on failure, because the rest of the test reads the packed file.
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(Bytes(out), Bytes(fs::path(RR_SOURCE_ASSETS_DIR) / "AssetBundles" / "AssetBundles"))
        << "repack with: rr-tool bundle pack tools/bundle/shipped --out assets/AssetBundles/AssetBundles";
    const ToolRun list = RunWith({"bundle", "list", out.string()});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("Gem\ttexture\t"));
    EXPECT_THAT(list.out, HasSubstr("contents\tjson\t"));

    // The stream is a temporary that closes at the end of the statement, so the cut file is
    // complete on disk before list opens it. Losing a single byte must be enough to be noticed.
    std::ofstream(folder.path() / "cut", std::ios::binary) << Bytes(out).substr(0, Bytes(out).size() - 1);
    const ToolRun cut = RunWith({"bundle", "list", (folder.path() / "cut").string()});
    EXPECT_NE(cut.status, 0);
    EXPECT_THAT(cut.err, HasSubstr("truncated"));
}

// Two cases have an accepted extension with contents that do not match it, and the third has an
// extension that is not taken at all.
TEST(BundleCommandsTest, BadFilesStopThePackBeforeTheOutputIsWritten) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* error;
    };
    const Case cases[] = {
        {"a.png", "not a picture", "not a good PNG"},
        {"a.json", "{nope", "not JSON"},
        {"a.txt", "text", "only .png and .json"},
    };
    for (const Case& c : cases) {
        rr::test::TempFolder folder("bundle");
        fs::create_directories(folder.path() / "in");
        std::ofstream(folder.path() / "in" / c.file) << c.bytes;
        const fs::path out = folder.path() / "out";
        // The output exists beforehand with known contents, so a pack that opened it for writing
        // before checking its input would lose "old".
        std::ofstream(out) << "old";
        const ToolRun pack = RunWith({"bundle", "pack", (folder.path() / "in").string(), "--out", out.string()});
        EXPECT_NE(pack.status, 0) << c.file;
        EXPECT_THAT(pack.err, HasSubstr(c.error)) << c.file;
        EXPECT_EQ(Bytes(out), "old") << c.file;
    }
}

}  // namespace
}  // namespace rr::tool
