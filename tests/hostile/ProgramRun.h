#pragma once
// Runs one of the built programs (rhythm-runner, rr-tool) as a shell would, in its own process, and
// keeps its exit status and what it printed. A run that outlives its time limit is killed and
// reported as hung; a run killed by a signal (a crash, an abort, the sanitizers' reports) is told
// apart from one that exited.
// Does not: pass standard input (it reads /dev/null) or an environment of its own (the test's).

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace rr::test {

struct ProgramRun {
    int status = -1;        // the exit status when the program exited
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool hung = false;      // killed after the time limit
    std::string out;
    std::string err;

    bool exited() const { return signal == 0 && !hung; }
    /// "exit 1", "signal 6" or "hung", and what it printed to standard error: for failure messages.
    std::string Describe() const;
};

struct ProgramLimits {
    std::chrono::seconds time{300};
    /// Address-space limit in bytes, 0 for none. Set only where no sanitizer runs (their shadow
    /// memory reserves terabytes of address space).
    std::size_t addressSpace = 0;
    /// Run as nobody when the tests run as root (who may write into read-only folders).
    bool unprivileged = false;
};

/// Runs `program` with `args` in `workingDir`, standard input from /dev/null.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workingDir, const ProgramLimits& limits = {});

/// True in builds with AddressSanitizer, where the address-space limit cannot be used.
bool SanitizedBuild();

}  // namespace rr::test
