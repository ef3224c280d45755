#pragma once
// HttpClient: blocking HTTP requests to one server, made on the calling thread. Meant for worker
// threads (the remote-configuration fetch, the analytics upload), which hand their results to the
// main thread themselves (Engine::mainThread()). Every request has a timeout and a limit on the
// body it will read; a failure to connect, a timeout or an over-long answer comes back as an error
// text, never an exception. "https" URLs go through OpenSSL.
// Does not: follow redirects, retry, cache, or run anything on a thread of its own.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

/// An http or https URL cut into the parts a request needs.
struct HttpUrl {
    std::string scheme;    ///< "http" or "https"
    std::string host;
    int port = 0;
    std::string basePath;  ///< "" or the path under which the server's routes sit, without a trailing '/'

    /// "http://host:port" with the base path.
    std::string ToString() const;
};

/// Reads `text` as an http or https URL with no query or fragment; nothing, with `error` set,
/// for anything else.
std::optional<HttpUrl> ParseHttpUrl(std::string_view text, std::string* error = nullptr);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestOptions {
    std::chrono::milliseconds timeout{5000};  ///< to connect, and between bytes of the answer
    std::size_t maxBodyBytes = 16u << 20;     ///< a longer answer is an error
    HttpHeaders headers;
};

struct HttpResponse {
    std::string error;  ///< empty when an answer arrived (whatever its status)
    int status = 0;
    std::string body;
    HttpHeaders headers;

    bool answered() const { return error.empty(); }
    /// The first header of that name (case ignored), or "".
    std::string Header(std::string_view name) const;
};

class HttpClient {
public:
    explicit HttpClient(HttpUrl server) : server_(std::move(server)) {}

    /// GET the base path + `path` ("/config").
    HttpResponse Get(std::string_view path, const HttpRequestOptions& options = {}) const;
    /// POST `body` as `contentType` to the base path + `path`.
    HttpResponse Post(std::string_view path, std::string_view body, std::string_view contentType,
                      const HttpRequestOptions& options = {}) const;

    const HttpUrl& server() const { return server_; }

private:
    HttpUrl server_;
};

}  // namespace engine::net
