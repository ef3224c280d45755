/*
 * Starts a program with fork and exec, sends its output to two files in the working folder, and
 * polls until it ends or its time is up. The files are read only after the process has been
 * reaped, so they hold all it wrote, and are then removed. Their names are fixed, so two runs must
 * not share a working folder at the same time.
 */
#include "tests/hostile/ProgramRun.h"

#include "tests/support/FileText.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace rr::test {

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::string ProgramRun::Describe() const {
    // hung is tested first: a run killed at the deadline keeps signal 0 and status -1.
    std::string what = hung ? "hung" : signal ? "signal " + std::to_string(signal) : "exit " + std::to_string(status);
    return what + "; stderr:\n" + err.substr(0, 4000);
}

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workingDir, const ProgramLimits& limits) {
    const std::filesystem::path outFile = workingDir / ".run-stdout";
    const std::filesystem::path errFile = workingDir / ".run-stderr";
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into argvText, which must not change from here on. All of it is prepared
    // before the fork, as the child may not allocate memory.
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start " + program.string());
    if (pid == 0) {
        // The child: only async-signal-safe calls until exec.
        const int in = ::open("/dev/null", O_RDONLY);
        // Opened before the folder changes, so relative paths still resolve, and before rights are
        // dropped, so the child can write to them.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::chdir(workingDir.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (limits.addressSpace) {
            const rlimit limit{limits.addressSpace, limits.addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        // The group is changed first, because after setuid the process no longer has the right to
        // do it.
        if (limits.unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    int wstatus = 0;
    for (;;) {
        // WNOHANG returns at once while the child runs, which lets the loop check the deadline
        // about every 5 ms.
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            run.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // For a hung run the SIGKILL is our own, so it is not recorded as the program's signal.
    if (!run.hung) {
        if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
        else if (WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
    }
    run.out = FileText(outFile);
    run.err = FileText(errFile);
    std::error_code ec;
    std::filesystem::remove(outFile, ec);
    std::filesystem::remove(errFile, ec);
    return run;
}

}  // namespace rr::test
