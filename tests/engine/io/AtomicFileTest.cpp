// Replacing a file atomically: the target only ever holds a whole old or a whole new content, and
// no temporary file outlives the writer.

#include "engine/io/AtomicFile.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::AtomicFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Writes real files in a throwaway folder and checks the disk from outside the writer. Read
// returns the target's bytes and FileNames lists the whole folder, so together they show both the
// content and any leftover temporary file. A writer is constructed, takes any number of writes,
// and is then committed or simply destroyed. Failures come back as text, and an empty string means
// success.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no guaranteed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFileTest, TheTargetChangesOnlyOnCommitAndNoTemporaryFileIsLeft) {
    rr::test::TempFolder folder("atomic");
    const auto target = folder.path() / "data.bin";
    ASSERT_EQ(engine::WriteFileAtomically(target, "old"), "");

    {
        // The inner scope matters: the writer is destroyed before the folder is listed.
        AtomicFile file(target);
        ASSERT_EQ(file.error(), "");
        EXPECT_EQ(file.temporaryPath().parent_path(), folder.path()) << "the rename must stay on one file system";
        file.Write("new ");
        file.Write(std::string(100000, 'x'));
        EXPECT_EQ(Read(target), "old") << "nothing shows before the commit";
        EXPECT_EQ(file.Commit(), "");
    }
    EXPECT_EQ(Read(target), "new " + std::string(100000, 'x'));
    EXPECT_THAT(FileNames(folder.path()), ElementsAre("data.bin"));

    {
        // Destroyed without Commit, so its destructor has to remove the temporary file.
        AtomicFile abandoned(target);
        abandoned.Write("half");
    }
    EXPECT_EQ(Read(target), "new " + std::string(100000, 'x')) << "a writer that never commits changes nothing";
    EXPECT_THAT(FileNames(folder.path()), ElementsAre("data.bin"));
}

TEST(AtomicFileTest, TwoWritersOfOneFileEachReplaceItWhole) {
    rr::test::TempFolder folder("atomic");
    const auto target = folder.path() / "song.ogg";
    AtomicFile first(target);
    AtomicFile second(target);
    // Separate temporary files keep the interleaved writes below from mixing.
    EXPECT_NE(first.temporaryPath(), second.temporaryPath());
    // Interleaved writes, as two builds rendering the same song would do them.
    for (int i = 0; i < 3; ++i) {
        first.Write("aaaa");
        second.Write("bb");
    }
    EXPECT_EQ(first.Commit(), "");
    EXPECT_EQ(Read(target), "aaaaaaaaaaaa");
    EXPECT_EQ(second.Commit(), "");
    // The last commit wins. Its 6 bytes replace the 12 written by the first, with no tail of the
    // longer content left behind.
    EXPECT_EQ(Read(target), "bbbbbb");
    EXPECT_THAT(FileNames(folder.path()), ElementsAre("song.ogg"));
}

TEST(AtomicFileTest, AFailureNamesTheStepAndThePathAndLeavesTheOldFile) {
    rr::test::TempFolder folder("atomic");
    const auto missing = folder.path() / "no" / "such" / "file.txt";
    // The parent folders do not exist, so creating the temporary file already fails in the
    // constructor. The error is kept in the object rather than thrown.
    AtomicFile file(missing);
    EXPECT_THAT(file.error(), StartsWith("cannot create " + missing.string() + ".tmp-"));
    EXPECT_THAT(file.error(), HasSubstr("No such file or directory"));
    // Writing after a failure is allowed and must not replace the stored error.
    file.Write("ignored");
    EXPECT_EQ(file.Commit(), file.error()) << "the first failure is the one reported";

    // A folder in the way of the target: the rename fails and the temporary file goes.
    const auto folderTarget = folder.path() / "taken";
    // A file cannot be renamed over a directory, so this failure comes at the last step, after the
    // bytes were written.
    std::filesystem::create_directory(folderTarget);
    EXPECT_THAT(engine::WriteFileAtomically(folderTarget, "bytes"), StartsWith("cannot rename " + folderTarget.string()));
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
    // Only the folder is left, so the temporary file is removed after a failed rename too.
    EXPECT_THAT(FileNames(folder.path()), ElementsAre("taken"));
}

}  // namespace
