#pragma once
// A program started in its own process that keeps running while the test talks to it (a server,
// a follower), its standard output and error going to files the test can read while it runs. It
// is killed when the test ends without having waited for it.
// Does not: pass standard input (it reads /dev/null).

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace rr::test {

class BackgroundProgram {
public:
    /// Starts `program` with `args`; its output files are made in `outputDir`.
    BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputDir);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    /// Standard output so far.
    std::string out() const;
    std::string err() const;
    /// Polls standard output until it holds `text` or the deadline passes; true when it does.
    bool WaitForOutput(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(30)) const;
    void Signal(int signal) const;
    /// Waits for the program to end: its exit status, 128 + the signal that ended it, or -1 when
    /// it is still running at the deadline (it is then killed).
    int Wait(std::chrono::seconds deadline = std::chrono::seconds(30));

private:
    pid_t pid_ = -1;
    std::filesystem::path outFile_;
    std::filesystem::path errFile_;
};

}  // namespace rr::test
