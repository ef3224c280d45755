/*
 * Creates a uniquely named file, writes to it through a raw descriptor and renames it over the
 * target in Commit. Until committed_ is set, the destructor removes the temporary file, which
 * covers a failure at any step after the constructor.
 */
#include "tools/ReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace rr::tool {
namespace {

std::atomic<unsigned> gCounter{0};  // tells apart the temporary files of one process

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = target_;
        temporary_ += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gCounter++);
        // O_EXCL makes open fail on a name already taken; only that failure is worth another try
        // with the next counter value.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail("cannot create the file");
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void ReplacingFile::Fail(const char* what) const {
    // Reads errno, so call it directly after the system call that failed.
    throw FileWriteError(target_.string() + ": " + what + ": " + std::strerror(errno));
}

void ReplacingFile::Write(const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd_, at, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write the file");
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
}

void ReplacingFile::Commit() {
    if (::fsync(fd_) != 0) Fail("cannot write the file");
    const int fd = fd_;
    // Cleared before close so that the destructor does not close the descriptor again, even if
    // close reports an error.
    fd_ = -1;
    if (::close(fd) != 0) Fail("cannot write the file");
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("cannot replace the file");
    committed_ = true;
}

}  // namespace rr::tool
