#pragma once
// ConfigDocument: the answer to GET /config, built from DIR/config.json on every request so that
// an edited file takes effect at once. The file is a JSON object of any values; the document
// sends a string value as it stands and any other value as its compact JSON text, so that every
// value reaches the game as a string. The ETag is the first 16 hex digits of the SHA-256 of the
// document's body.
// Does not: cache, watch the file or write anything.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rr::backend {

/// Larger than any configuration the game reads (its song list is a few KB).
inline constexpr std::uintmax_t kMaxConfigBytes = 1024 * 1024;

struct ConfigDocument {
    int status = 200;  ///< 200, 404 when config.json is missing, 500 when it is not a JSON object
    std::string body;  ///< the document, or {"error": "..."}
    std::string etag;  ///< with its quotes; empty unless the status is 200
};

/// The document for `dir`/config.json as it is now.
ConfigDocument LoadConfigDocument(const std::filesystem::path& dir);

/// "\"<16 hex digits>\"": the ETag of a document body.
std::string ConfigETag(std::string_view body);

/// True when an If-None-Match header names `etag` (or is "*"); the header may list several tags
/// separated by commas, and a weak tag (W/"...") matches its strong twin.
bool ETagMatches(std::string_view ifNoneMatch, std::string_view etag);

/// {"error": message} as the back end's error bodies are.
std::string ErrorBody(std::string_view message);

}  // namespace rr::backend
