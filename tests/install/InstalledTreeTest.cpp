// The installed game: `cmake --install` of this build into a temporary prefix, checked as a player's
// system would see it. The programs must find their data relative to themselves (a level plays
// headless from the installed copy, from an unrelated folder), the desktop files must validate, and
// the man pages must describe every option the programs take.

#include "tests/hostile/ProgramRun.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const char* const kAppId = "org.rhythmrunner.RhythmRunner";

// The prefix every test reads, installed once.
class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempFolder>("install");
        install_ = RunProgram(RR_CMAKE_COMMAND, {"--install", RR_BUILD_DIR, "--prefix", prefix_->path().string()},
                              prefix_->path());
    }
    static void TearDownTestSuite() { prefix_.reset(); }

    void SetUp() override { ASSERT_TRUE(install_.exited() && install_.status == 0) << install_.Describe(); }

    static const fs::path& prefix() { return prefix_->path(); }
    static fs::path Game() { return prefix() / "bin" / "rhythm-runner"; }
    static fs::path Tool() { return prefix() / "bin" / "rr-tool"; }

    // The program's run from a folder that has nothing of ours in it.
    static ProgramRun Run(const fs::path& program, const std::vector<std::string>& args) {
        static const TempFolder elsewhere("elsewhere");
        return RunProgram(program, args, elsewhere.path());
    }

    // A validator from the system, or an empty path when it is not installed.
    static fs::path Which(const std::string& name) {
        for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (fs::exists(fs::path(folder) / name)) return fs::path(folder) / name;
        return {};
    }

private:
    static inline std::unique_ptr<TempFolder> prefix_;
    static inline ProgramRun install_;
};

TEST_F(InstalledTree, HasEveryPartWhereADesktopLooksForIt) {
    const std::vector<fs::path> parts = {
        "bin/rhythm-runner",
        "bin/rr-tool",
        "share/rhythm-runner/AssetBundle/Android/songs/songsettings/GreensleevesLevel.txt",
        "share/rhythm-runner/content/Greensleeves.bin",
        "lib/rhythm-runner/plugins/librr_crosspromo.so",
        std::string("share/applications/") + kAppId + ".desktop",
        std::string("share/metainfo/") + kAppId + ".metainfo.xml",
        "share/icons/hicolor/48x48/apps/rhythm-runner.png",
        "share/icons/hicolor/256x256/apps/rhythm-runner.png",
        "share/man/man6/rhythm-runner.6",
        "share/man/man1/rr-tool.1",
    };
    for (const fs::path& part : parts) EXPECT_TRUE(fs::is_regular_file(prefix() / part)) << part;
    // Nothing installed as text points back into the build tree.
    for (const auto& entry : fs::recursive_directory_iterator(prefix() / "share")) {
        const fs::path ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".desktop" && ext != ".xml" && ext != ".6" && ext != ".1" && ext != ".json"))
            continue;
        EXPECT_EQ(FileText(entry.path()).find(RR_BUILD_DIR), std::string::npos) << entry.path();
    }
}

TEST_F(InstalledTree, PlaysALevelHeadlessWithItsOwnData) {
    const TempFolder data("installed-data");
    const ProgramRun run = Run(Game(), {"--headless", "--data-dir", data.path().string(), "--seed", "5"});
    ASSERT_TRUE(run.exited() && run.status == 0) << run.Describe();
    EXPECT_NE(run.out.find("Summary: Greensleeves: win."), std::string::npos) << run.out;
    // The game says in its log which data it read: the installed copy's, not the build's.
    const std::string log = FileText(data.path() / "rhythm-runner.log");
    EXPECT_NE(log.find("game data in " + (prefix() / "share" / "rhythm-runner").string()), std::string::npos) << log;

    // The tools find the same data.
    const TempFolder toolData("installed-tool-data");
    const ProgramRun load = Run(Tool(), {"load", "--data-dir", toolData.path().string()});
    EXPECT_TRUE(load.exited() && load.status == 0) << load.Describe();
}

TEST_F(InstalledTree, ProgramsTellTheirVersionAndRefuseBadCommandLinesWithStatusTwo) {
    const std::string version = RR_PROJECT_VERSION;
    for (const auto& [program, name] : {std::pair{Game(), "rhythm-runner"}, std::pair{Tool(), "rr-tool"}}) {
        const ProgramRun shown = Run(program, {"--version"});
        EXPECT_TRUE(shown.exited() && shown.status == 0) << name << ": " << shown.Describe();
        EXPECT_EQ(shown.out, std::string(name) + " " + version + "\n");
        const ProgramRun bad = Run(program, {"--no-such-option"});
        EXPECT_TRUE(bad.exited() && bad.status == 2) << name << ": " << bad.Describe();
    }
    EXPECT_NE(FileText(prefix() / "share/man/man6/rhythm-runner.6").find("Rhythm Runner " + version), std::string::npos);
    EXPECT_NE(FileText(prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")).find("version=\"" + version + "\""),
              std::string::npos);
}

// Every long option a program's --help lists, and every rr-tool command, is in its man page
// (troff writes a dash of an option as "\-").
TEST_F(InstalledTree, ManPagesDescribeEveryOptionAndCommand) {
    const auto optionsOf = [](const std::string& help) {
        std::set<std::string> options;
        const std::regex option(R"((?:^|[ ,])(--[a-z][a-z-]*))");
        for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) options.insert((*it)[1]);
        return options;
    };
    const auto troff = [](std::string text) {
        std::string out;
        for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    const std::string gamePage = FileText(prefix() / "share/man/man6/rhythm-runner.6");
    const std::set<std::string> gameOptions = optionsOf(Run(Game(), {"--help"}).out);
    EXPECT_GT(gameOptions.size(), 15u);
    for (const std::string& option : gameOptions) EXPECT_NE(gamePage.find(troff(option)), std::string::npos) << option;

    const std::string toolPage = FileText(prefix() / "share/man/man1/rr-tool.1");
    const std::string toolHelp = Run(Tool(), {"--help"}).out;
    const std::regex command(R"(\n  ([a-z]+) {2,})");
    int commands = 0;
    for (std::sregex_iterator it(toolHelp.begin(), toolHelp.end(), command), end; it != end; ++it, ++commands) {
        // Each command heads an entry: ".B name ..." or ".BR \"name sub\" ...".
        const std::string name = (*it)[1];
        EXPECT_TRUE(toolPage.find("\n.B " + name) != std::string::npos || toolPage.find("\n.BR \"" + name) != std::string::npos)
            << name;
    }
    EXPECT_GT(commands, 10);

    // groff, when the system has it, reads both pages without a warning.
    if (const fs::path groff = Which("groff"); !groff.empty()) {
        for (const char* page : {"share/man/man6/rhythm-runner.6", "share/man/man1/rr-tool.1"}) {
            const ProgramRun check = Run(groff, {"-man", "-ww", "-z", (prefix() / page).string()});
            EXPECT_TRUE(check.exited() && check.status == 0 && check.err.empty()) << page << ": " << check.Describe();
        }
    }
}

TEST_F(InstalledTree, DesktopEntryAndMetadataValidate) {
    const fs::path desktop = prefix() / "share/applications" / (std::string(kAppId) + ".desktop");
    const fs::path metainfo = prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    const std::string entry = FileText(desktop);
    EXPECT_NE(entry.find("\nExec=rhythm-runner\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=rhythm-runner\n"), std::string::npos);
    const fs::path desktopValidate = Which("desktop-file-validate");
    const fs::path appstream = Which("appstreamcli");
    if (desktopValidate.empty() || appstream.empty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is missing (desktop-file-utils and appstream, in scripts/deps.txt)";
    const ProgramRun entryCheck = Run(desktopValidate, {desktop.string()});
    EXPECT_TRUE(entryCheck.exited() && entryCheck.status == 0 && entryCheck.out.empty()) << entryCheck.Describe() << entryCheck.out;
    const ProgramRun metaCheck = Run(appstream, {"validate", "--no-net", "--pedantic", metainfo.string()});
    EXPECT_TRUE(metaCheck.exited() && metaCheck.status == 0) << metaCheck.Describe() << metaCheck.out;
}

}  // namespace
}  // namespace rr::test
