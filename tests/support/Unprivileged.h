#pragma once
// Runs a piece of a test in a child process without the right to override file permissions (as
// nobody when the tests run as root, who may write anywhere), for tests of read-only folders.
// Does not: make the test's files readable by nobody; the caller opens up what the child reads.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace rr::test {

/// Runs `body` in the child and returns what it returned; "child failed ..." when it did not end
/// normally. The child shares nothing with the parent afterwards but the files it wrote.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const std::string out = body();
        if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed with status " + std::to_string(status);
    return out;
}

}  // namespace rr::test
