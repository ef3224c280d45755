// The program as a shell runs it (headless): what a run leaves in the data folder, and how it ends
// when the command line names what is not there, a side output cannot be written or the progress
// cannot be saved.

#include "tests/app/InProcessGame.h"
#include "app/Options.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/data/PlayerRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rr::test::ProgramRun;
using rr::test::RunProgram;

// A file that cannot be opened reads as an empty string, so callers that depend on its content
// must check for that. Binary mode keeps the bytes exact for comparison.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opens the preferences the finished run left on disk, so it sees what was really saved and not
// the program's memory. Text that is not JSON throws and fails the test.
rr::PlayerRecord StoredRecord(const fs::path& dataDir) {
    const engine::PreferenceStore store(dataDir);
    return rr::PlayerRecord::FromJson(nlohmann::json::parse(store.GetString("PlayerData")));
}

TEST(GameMainTest, ARecordingThatCannotBeWrittenCostsNoWonSong) {
    rr::test::TempFolder folder("game-main");
    const fs::path data = folder.path() / "data";
    // On Linux /dev/full can be opened but refuses writes for lack of space, so the recording
    // fails at the writing and not at the opening.
    const ProgramRun run = RunProgram({"--headless", "--data-dir", data.string(), "--seed", "1", "--record", "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("error: /dev/full: writing the input recording failed"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(": win."), std::string::npos) << run.out;
    EXPECT_EQ(StoredRecord(data).numberOfSongCompleted, 1);  // saved before the recording failed
}

TEST(GameMainTest, WhatTheCommandLineNamesMustBeThere) {
    rr::test::TempFolder folder("game-main");
    const fs::path data = folder.path() / "data";
    // The folder exists but is empty, so the last case fails on a file inside it and not on the
    // folder's own path.
    fs::create_directories(folder.path() / "no-assets");
    struct Case {
        std::vector<std::string> args;
        int status;
        // A fragment looked for in the error output, so the first case can stop in the middle of
        // the song list. Where it ends in a newline, the message must end there too.
        const char* err;
    } cases[] = {
        {{"--song", "99"}, rr::app::kUsageError,
         "error: --song 99: the catalogue has no song with that ID (its songs: 1 Greensleeves, 2 Ode to Joy"},
        {{"--song", "0"}, rr::app::kUsageError, "error: --song 0: the catalogue has no song with that ID"},
        {{"--song", "-3"}, rr::app::kUsageError, "error: --song -3: the catalogue has no song with that ID"},
        // A new player owns the free songs only; a locked one is a refused value, not a usage error.
        {{"--song", "4"}, 1, "error: --song 4: \"Drunken Sailor\" is locked: unlock it on the home screen for 60 gems\n"},
        {{"--song", "3"}, 1, "error: --song 3: \"Mountain King\" is locked: unlock it on the home screen by watching a video\n"},
        {{"--scene", "SampleReadContents", "--assets-dir", (folder.path() / "no-assets").string()}, 1,
         "Ostrel_Kestrelon.bin: cannot open the file"},
    };
    for (const Case& c : cases) {
        // The shared options come first and the case's own follow. All cases use one data folder,
        // which works because none of them gets as far as playing a level and changing the
        // progress.
        std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--seed", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args[0] << " " << c.args[1] << ": " << run.err;
        EXPECT_EQ(run.out.find("Summary"), std::string::npos) << "refused before any level: " << run.out;
    }
}

TEST(GameMainTest, TheLogGoesToTheDataFolderAlwaysAndToTheConsoleWithVerbose) {
    rr::test::TempFolder folder("game-main");
    for (const bool verbose : {false, true}) {
        // Each pass has its own folder, so the verbose run cannot pass on the log the quiet run
        // left.
        const fs::path data = folder.path() / (verbose ? "verbose" : "quiet");
        std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--seed", "1", "--song", "2"};
        if (verbose) args.emplace_back("--verbose");
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string log = ReadAll(data / "rhythm-runner.log");
        EXPECT_NE(log.find("[info] PlayerPrefsStorage saving ..."), std::string::npos) << verbose;
        // Compares presence with the flag, which checks both directions: the quiet run must not
        // print the line and the verbose run must.
        EXPECT_EQ(run.err.find("PlayerPrefsStorage saving ...") != std::string::npos, verbose) << run.err.substr(0, 400);
    }
}

TEST(GameMainTest, AProgressThatCannotBeSavedIsOneErrorAndExitStatusOneAndTheOldFileStays) {
    rr::test::TempFolder folder("game-main");
    const fs::path data = folder.path() / "data";
    // An ordinary run first creates the progress file that the failing run must leave alone.
    ASSERT_EQ(RunProgram({"--headless", "--data-dir", data.string(), "--seed", "1", "--song", "2"}).status, 0);
    const std::string before = ReadAll(data / "prefs.json");
    // Without this check, a missing file would read as empty both before and after, and the final
    // comparison would prove nothing.
    ASSERT_FALSE(before.empty());
    // Readable by all (the child runs as nobody), writable by none.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Without write permission on the folder, no file can be created, renamed or removed in it;
    // the execute bit stays so that the files in it can still be reached.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Lies outside the folders just closed to writing. The name is fixed here in the parent, so
    // both processes use the same path, and the process ID keeps parallel runs apart.
    const fs::path errFile = "/tmp/rr-game-main-readonly-" + std::to_string(::getpid()) + ".err";
    // Permission bits do not hold back root, so the run needs an ordinary user to be refused. The
    // outcome comes back as text for the parent to check.
    const std::string report = rr::test::RunUnprivileged([&] {
        // What the program prints goes to a file the parent reads.
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return std::string("no output file");
        std::vector<std::string> args = {"rhythm-runner", "--headless", "--data-dir", data.string(), "--seed", "1", "--song", "2"};
        // These pointers refer to the strings in args, so args must stay alive and unchanged until
        // RunGame returns. RunGame takes a full argument vector, hence the program name in front.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return "exit " + std::to_string(rr::app::RunGame(static_cast<int>(argv.size()), argv.data()));
    });
    const std::string printed = ReadAll(errFile);
    fs::remove(errFile);
    EXPECT_EQ(report, "exit 1") << printed;
    // Counts every occurrence, searching on from one character past the last hit; a plain find
    // would also accept an error reported twice.
    std::size_t lines = 0;
    for (std::size_t at = printed.find("saving failed"); at != std::string::npos; at = printed.find("saving failed", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << printed;
    // Ties the failure to the closed folder, so that another saving error cannot pass for it.
    EXPECT_NE(printed.find("Permission denied"), std::string::npos) << printed;
    EXPECT_EQ(ReadAll(data / "prefs.json"), before);  // byte for byte
}

}  // namespace
