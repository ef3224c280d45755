/*
 * Runs a program as a child process with its output sent to two files, so that a test can wait for
 * a text, send a signal and collect the exit code while the program runs. The constructor forks
 * and executes; the other methods work on pid_, which is positive until Wait() has reaped the
 * child. A child not reaped by then is killed by the destructor.
 */
#include "tests/tools/backend/BackgroundProgram.h"

#include "tests/support/FileText.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace rr::test {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

}  // namespace

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const std::filesystem::path& outputDir)
    : outFile_(outputDir / ".background-stdout"), errFile_(outputDir / ".background-stderr") {
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers refer into argvText, which must not change from here on. Both vectors are
    // built before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + program.string());
    if (pid_ == 0) {
        // The child: only async-signal-safe calls until exec.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string BackgroundProgram::out() const { return FileText(outFile_); }
std::string BackgroundProgram::err() const { return FileText(errFile_); }

bool BackgroundProgram::WaitForOutput(const std::string& text, std::chrono::seconds deadline) const {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The file is read again in full on each round. The text is looked for before the clock, so
    // output already there succeeds even with a deadline of zero.
    while (out().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

void BackgroundProgram::Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
}

int BackgroundProgram::Wait(std::chrono::seconds deadline) {
    if (pid_ <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running.
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > end) return -1;  // the destructor kills it
        std::this_thread::sleep_for(kPollInterval);
    }
    // The system may reuse a reaped pid, so it is forgotten here to keep Signal() and the
    // destructor from hitting another process.
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's convention: a child ended by SIGKILL, signal 9, gives 137.
    return 128 + WTERMSIG(status);
}

}  // namespace rr::test
