#pragma once
// ServedFiles: which file of the files folder a GET /files/<path> names, or why none. A path is
// taken only when every segment is a plain name (no "", ".", "..", backslash or control
// character) and the file it names, symbolic links resolved, is a regular file inside the folder;
// anything else is refused before a byte is read. Also the content type a file is sent with.
// Does not: read the file or answer the request (BackendServer does).

#include <filesystem>
#include <string>
#include <string_view>

namespace rr::backend {

struct ServedFile {
    int status = 200;             ///< 200, 400 for a path that would leave the folder, 404 for none
    std::filesystem::path path;   ///< the file, when 200
    std::string error;            ///< why not, otherwise
};

/// `requestPath` is the part after "/files/", already URL-decoded.
ServedFile FindServedFile(const std::filesystem::path& folder, std::string_view requestPath);

/// "image/png", "application/json", "text/plain" or "application/octet-stream", by the ending.
std::string ContentTypeOf(const std::filesystem::path& file);

}  // namespace rr::backend
