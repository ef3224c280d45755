/*
 * Maps a requested path to a file on disk in two stages. The text is checked segment by segment
 * first, without touching the disk; then folder and file are both resolved and compared, which
 * catches what the text cannot show.
 */
#include "tools/backend/ServedFiles.h"

#include <algorithm>
#include <cctype>

namespace rr::backend {
namespace {

namespace fs = std::filesystem;

bool PlainSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    // On Windows a backslash separates folders and a colon can name a drive, so either could make
    // one segment more than a name.
    return std::none_of(segment.begin(), segment.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\' || c == ':';
    });
}

ServedFile Refuse(int status, std::string error) { return {status, {}, std::move(error)}; }

}  // namespace

ServedFile FindServedFile(const fs::path& folder, std::string_view requestPath) {
    fs::path relative;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = requestPath.find('/', start);
        const std::string_view segment = requestPath.substr(start, slash - start);
        // An empty path, a leading or trailing slash and "a//b" each give an empty segment and end
        // here.
        if (!PlainSegment(segment)) return Refuse(400, "the path must be plain names joined by '/'");
        relative /= std::string(segment);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return Refuse(404, "there is no files folder");
    const fs::path file = fs::canonical(root / relative, ec);
    if (ec) return Refuse(404, "no such file");
    // A symbolic link inside the folder may point out of it: the resolved path must stay inside.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end()) return Refuse(400, "the path leads out of the files folder");
    if (!fs::is_regular_file(file, ec)) return Refuse(404, "no such file");
    return {200, file, {}};
}

std::string ContentTypeOf(const fs::path& file) {
    std::string ending = file.extension().string();
    // Lower-cased so that "A.PNG" is sent as image/png too.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == ".png") return "image/png";
    if (ending == ".json") return "application/json";
    if (ending == ".txt") return "text/plain";
    return "application/octet-stream";
}

}  // namespace rr::backend
