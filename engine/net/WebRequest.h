#pragma once
// WebRequest: one GET of a URL made on a worker thread, its result handed to the main thread.
// Send() starts the worker; while it runs, downloadProgress() rises from 0 to 1 as the body's bytes
// arrive (it stays 0 when the server sends no length). The outcome (isDone, error text, response
// code, bytes) changes only on the main thread, when the engine drains its main-thread queue at
// the start of a frame; the optional completion callback runs there too, never on the worker.
//
// URLs:
//   http://, https:// (through OpenSSL)  redirects (301, 302, 303, 307, 308) are followed up to
//                                        maxRedirects; one more is an error. A status outside
//                                        200-299 is an error ("HTTP 404") that keeps the code.
//   file://PATH                          the local file PATH read as it stands (no shell, no
//                                        expansion); response code 0. Callers choose what to open.
// Every request has a timeout (to connect, and between bytes of the answer) and a body limit; a
// longer body, a refused connection, a stall past the timeout or a malformed URL ends in an error
// text, never an exception.
// Abort() cancels a running request: it ends with the error "aborted". Destroying the request
// aborts it and waits for its worker, so a request must not outlive the queue it was sent with.
// Does not: send bodies (GET only), cache, retry, or decode what arrives.

#include "engine/net/HttpClient.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {
class MainThreadQueue;
}

namespace engine::net {

struct WebRequestOptions {
    std::chrono::milliseconds timeout{10000};
    int maxRedirects = 5;
    std::size_t maxBodyBytes = 32u << 20;
    HttpHeaders headers;
};

class WebRequest {
public:
    explicit WebRequest(std::string url, WebRequestOptions options = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Starts the request on a worker; the outcome is posted to `queue`. A second call does nothing.
    void Send(MainThreadQueue& queue);
    /// As above, with the current engine's main-thread queue.
    void Send();
    /// Cancels a request still running; nothing once it is done.
    void Abort();
    /// Main thread: called once, when the outcome arrives (after isDone turns true).
    void SetCompleted(std::function<void(WebRequest&)> completed);

    const std::string& url() const { return url_; }
    /// Main thread: 0 to 1, the fraction of the body received so far; 1 once done without error.
    float downloadProgress() const;
    /// The body's bytes received so far (any thread).
    std::size_t downloadedBytes() const;

    bool isSent() const { return worker_.joinable(); }
    bool isDone() const { return done_; }
    /// Empty unless the request failed.
    const std::string& error() const { return error_; }
    /// The final HTTP status (after redirects), 0 for a file or when no answer came.
    int responseCode() const { return responseCode_; }
    /// The body, once done (empty after an error other than an HTTP status).
    const std::string& bytes() const { return bytes_; }
    /// Redirects followed.
    int redirects() const { return redirects_; }

    struct Shared;  // what the worker and the main thread share; defined in the source

private:
    std::string url_;
    WebRequestOptions options_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    std::function<void(WebRequest&)> completed_;
    bool done_ = false;
    std::string error_;
    int responseCode_ = 0;
    std::string bytes_;
    int redirects_ = 0;
};

}  // namespace engine::net
