// The two guards for outside input: how deep JSON may nest, and how large a file may be read.

#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks that both guards refuse input past a limit and accept input exactly at it.
// JsonNestingProblem looks at the text alone and returns a message when brackets nest too deep, or
// nothing otherwise. ReadFileBytes returns the whole content or throws FileReadError, which the
// fixture's ErrorOf turns into a string for comparison. The file cases work in a folder of their
// own that is made before and removed after each test.
TEST(JsonNesting, CountsObjectsAndListsButNotBracketsInStrings) {
    struct Case {
        std::string text;
        bool refused;
    } cases[] = {
        {std::string(3, '[') + std::string(3, ']'), false},
        {std::string(4, '[') + std::string(4, ']'), true},
        {R"({"a":{"b":[1]}})", false},
        {R"({"a":{"b":[[1]]}})", true},
        {R"({"a":"[[[[[[", "b":[1]})", false},
        {R"({"a":"\"[[[[", "b":[1]})", false},   // an escaped quote does not end the string
        {R"({"a":"\\", "b":[[[[1]]]]})", true},   // an escaped backslash does
        {"[1],[2],[3],[4]", false},                // depth, not count
        {"not json at all", false},
    };
    // With a limit of 3, three open brackets pass and the fourth is refused. Text that is not JSON
    // passes as well, because only depth is judged here.
    for (const Case& c : cases) EXPECT_EQ(engine::JsonNestingProblem(c.text, 3).has_value(), c.refused) << c.text;
    // The byte offset counts from 0, so the fourth bracket is at byte 3.
    EXPECT_EQ(*engine::JsonNestingProblem("[[[[", 3), "nested more than 3 levels deep (at byte 3)");
}

TEST(JsonNesting, RefusesAHugeDepthWithoutRecursing) {
    // A scan with one call per level would risk running out of stack at a million levels.
    const std::string deep = std::string(1'000'000, '[');
    EXPECT_TRUE(engine::JsonNestingProblem(deep).has_value());
}

class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rr-filebytes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    // An empty result means the read succeeded. Other exception types are not caught and fail the
    // test.
    static std::string ErrorOf(const std::filesystem::path& path, std::uintmax_t limit) {
        try {
            engine::ReadFileBytes(path, limit);
        } catch (const engine::FileReadError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path dir_;
};

TEST_F(FileBytesTest, ReadsUpToTheLimitAndRefusesMore) {
    const std::string bytes(100'000, 'x');
    EXPECT_EQ(engine::ReadFileBytes(Write("a", bytes), 100'000), bytes);
    EXPECT_EQ(engine::ReadFileBytes(Write("empty", ""), 10), "");
    // Reuses the file written two lines up; one byte over the limit is enough to be refused.
    EXPECT_EQ(ErrorOf(dir_ / "a", 99'999), "is larger than the limit of 99999 bytes");
}

TEST_F(FileBytesTest, FoldersMissingFilesAndEndlessDevicesAreErrors) {
    EXPECT_EQ(ErrorOf(dir_, 1024), "is a folder, not a file");
    EXPECT_EQ(ErrorOf(dir_ / "missing", 1024), "cannot open the file: No such file or directory");
    if (std::filesystem::exists("/dev/zero")) {
        // The device never reaches an end, so the read has to stop by counting bytes. The limit of
        // 1048576 bytes is printed as 1 MB.
        EXPECT_EQ(ErrorOf("/dev/zero", 1 << 20), "is larger than the limit of 1 MB");
    }
}

}  // namespace
