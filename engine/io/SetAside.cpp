/*
 * Renames a file to a timestamped name in the same folder, trying numbered suffixes until one is
 * free, and reports failure as text.
 */
#include "engine/io/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

std::string SetAsideUnreadable(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name. The
    // search matters because rename() replaces an existing target.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(file.c_str(), target.c_str()) != 0)
        return "cannot rename it to " + target.string() + ": " + std::strerror(errno);
    movedTo = std::move(target);
    return {};
}

}  // namespace engine
