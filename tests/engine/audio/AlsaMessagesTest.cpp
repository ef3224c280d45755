#include "engine/audio/AlsaMessages.h"

#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Standard error written to a file while it lives (ALSA writes to the descriptor, not through
// the program's streams).
class StderrToFile {
public:
    explicit StderrToFile(const std::filesystem::path& path) : path_(path) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    std::string Stop() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
    int saved_ = -1;
};

TEST(AlsaMessages, ALsasComplaintsAboutAMissingCardGoToTheLogNotTheTerminal) {
    if (!RouteAlsaMessagesToLog()) GTEST_SKIP() << "no libasound here";
    // A card that cannot exist: ALSA complains while SDL's ALSA driver tries to open it.
    rr::test::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    rr::test::ScopedEnv device("AUDIODEV", "hw:97,0");
    rr::test::TempFolder folder("alsa");
    LogCapture log;
    StderrToFile err(folder.path() / "stderr.txt");
    std::string why;
    const auto opened = SdlAudioDevice::Open(why);
    const std::string terminal = err.Stop();
    if (opened) GTEST_SKIP() << "an ALSA card 97 answered";
    EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
    EXPECT_GT(log.count("ALSA: "), 0) << "ALSA said nothing about the missing card (" << why << ")";
}

}  // namespace
}  // namespace engine
