/*
 * Replaces a file's contents through a temporary file beside it. The first failing step fills the
 * error text, which skips the steps after it up to the rename, except that the descriptor is
 * closed either way. Once the rename is done, the folder is synced through a descriptor of its
 * own.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

std::string Failure(std::string_view step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

// Closes on every path out; a close error is only read where it matters (after writing).
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Forgets the descriptor whatever close returned, so the destructor cannot close the same
    // number again after the system has given it to another file.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

}  // namespace

std::filesystem::path AtomicTempPath(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path temp = AtomicTempPath(file);
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which open cannot take; the current folder is the
    // one to sync then.
    if (folder.empty()) folder = ".";

    std::string error;
    {
        Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (out.get() < 0) return Failure("cannot create", temp, errno);
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0 && error.empty()) {
            const ssize_t n = ::write(out.get(), data, left);
            // A signal that arrives before any byte is written is no failure, so the same bytes
            // are tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A return of 0 sets no errno, so EIO is reported in its place.
                error = Failure("cannot write", temp, n < 0 ? errno : EIO);
                break;
            }
            // A write may take fewer bytes than asked: with 10 left and n at 4, the next round
            // writes the remaining 6.
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        if (error.empty() && ::fsync(out.get()) != 0) error = Failure("cannot sync", temp, errno);
        if (out.Close() != 0 && error.empty()) error = Failure("cannot close", temp, errno);
    }
    if (error.empty() && std::rename(temp.c_str(), file.c_str()) != 0)
        error = Failure("cannot rename " + temp.string() + " to", file, errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }

    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Failure("cannot open the folder", folder, errno);
    if (::fsync(dir.get()) != 0) return Failure("cannot sync the folder", folder, errno);
    return {};
}

}  // namespace engine
