/*
 * Writes bytes to a temporary file and moves it over the target once complete. The constructor
 * opens it, Write appends, and Commit syncs, closes and renames. The first failure stays in error_
 * and turns later writes and commits into no-ops. WriteFileAtomically runs the whole sequence for
 * one block of bytes.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {
namespace {

std::atomic<unsigned> gTemporaryCounter{0};  // tells apart the temporary files of one process

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        // Rebuilt from the target on each try, so suffixes don't pile up. A name already taken
        // moves on to the next number; another error ends the loop.
        temporary_ = target_;
        temporary_ += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gTemporaryCounter++);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail("cannot create", temporary_, errno);
    created_ = fd_ >= 0;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !committed_) ::unlink(temporary_.c_str());
}

void AtomicFile::Fail(std::string_view step, const std::filesystem::path& path, int error) {
    if (error_.empty()) error_ = std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

void AtomicFile::Write(const void* data, std::size_t size) {
    if (!error_.empty() || committed_) return;
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        // A short write just continues with the rest. A result of 0 sets no errno, so EIO stands
        // in.
        if (n <= 0) {
            Fail("cannot write", temporary_, n < 0 ? errno : EIO);
            return;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::string AtomicFile::Commit() {
    if (!error_.empty() || committed_) return error_;
    if (::fsync(fd_) != 0) Fail("cannot sync", temporary_, errno);
    // Given up before closing, so the destructor can't close the same descriptor again, even if
    // close fails.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Fail("cannot close", temporary_, errno);
    if (error_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("cannot rename " + temporary_.string() + " to", target_, errno);
    if (!error_.empty()) return error_;  // the destructor removes the temporary file
    // Set before the folder sync: the rename has used up the temporary name, so the destructor
    // must not unlink it even if that sync fails.
    committed_ = true;

    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        Fail("cannot open the folder", folder, errno);
    } else {
        if (::fsync(dir) != 0) Fail("cannot sync the folder", folder, errno);
        ::close(dir);
    }
    return error_;
}

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    AtomicFile out(file);
    out.Write(bytes);
    return out.Commit();
}

}  // namespace engine
