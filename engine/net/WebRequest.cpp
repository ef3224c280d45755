/*
 * Performs a GET on a worker thread and hands the result over through a main-thread queue. The
 * worker has its own copies of the URL and options; Fetch reads a local file or calls GetOnce hop
 * by hop until an answer is not a redirect. Worker and request meet only in Shared, whose atomics
 * carry progress and the abort flag and whose mutex guards the pointers to the client and the
 * owner. The posted callback moves the Outcome into the request if that still exists.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace engine::net {

// Held by shared_ptr from the request, the worker and the posted callback, so it stays valid for a
// callback that runs after the request is gone.
struct WebRequest::Shared {
    std::atomic<bool> aborted{false};
    std::atomic<std::size_t> received{0};
    std::atomic<std::size_t> total{0};  // 0: not known
    std::mutex mutex;                   // guards the two below
    httplib::Client* client = nullptr;  // the connection in flight, for Abort()
    WebRequest* owner = nullptr;        // null once the request is destroyed
};

namespace {

// A non-empty error marks failure. For a redirect hop, body carries the Location value instead of
// content; status stays 0 for files.
struct Outcome {
    std::string error;
    int status = 0;
    std::string body;
    int redirects = 0;
};

constexpr std::string_view kFileScheme = "file://";

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "scheme://authority" and the rest of the URL ("/path?query", "/" when there is none).
struct SplitUrl {
    HttpUrl origin;
    std::string target;
};

std::optional<SplitUrl> Split(std::string_view url, std::string& error) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        error = "not a URL (it needs http://, https:// or file://)";
        return std::nullopt;
    }
    std::string_view target;
    const std::size_t pathStart = url.find_first_of("/?", schemeEnd + 3);
    std::string_view origin = url;
    if (pathStart != std::string_view::npos) {
        origin = url.substr(0, pathStart);
        target = url.substr(pathStart);
    }
    // The target goes into the request as it stands, without escaping, so characters that cannot
    // appear there are rejected first.
    if (std::any_of(target.begin(), target.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '#'; })) {
        error = "the URL's path holds a space, a control character or a fragment";
        return std::nullopt;
    }
    auto parsed = ParseHttpUrl(origin, &error);
    if (!parsed) return std::nullopt;
    SplitUrl split{std::move(*parsed), std::string(target)};
    if (split.target.empty() || split.target.front() == '?') split.target.insert(0, "/");
    return split;
}

// The next URL of a redirect: Location as an absolute URL, or a path on the same server.
std::string Resolve(const SplitUrl& from, const std::string& location) {
    if (location.find("://") != std::string::npos) return location;
    const std::string origin = from.origin.scheme + "://" + from.origin.host + ":" + std::to_string(from.origin.port);
    if (!location.empty() && location.front() == '/') return origin + location;
    // A relative Location replaces what follows the last slash of the path. The query is cut
    // first, since it may hold slashes too: from "/a/b?x=1/2", "c" gives "/a/c".
    std::string base = from.target.substr(0, from.target.find('?'));
    return origin + base.substr(0, base.rfind('/') + 1) + location;
}

// The whole text must be a number that fits: "120" gives 120, while "", "12a" or an overflowing
// value gives 0, which Shared::total reads as not known.
std::size_t ParseLength(const std::string& text) {
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

std::string TooLong(std::size_t limit) { return "the body is longer than " + std::to_string(limit) + " bytes"; }

Outcome ReadFile(const std::string& path, const WebRequestOptions& options, WebRequest::Shared& shared) {
    Outcome out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.error = "no such file: " + path;
        return out;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > options.maxBodyBytes) {
        out.error = TooLong(options.maxBodyBytes);
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "cannot open the file " + path;
        return out;
    }
    // If the size could not be read, progress stays at 0 and the check inside the loop alone
    // enforces the limit.
    shared.total = ec ? 0 : static_cast<std::size_t>(size);
    char chunk[64 * 1024];
    while (in) {
        if (shared.aborted) {
            out.error = "aborted";
            return out;
        }
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the fail bit, yet gcount() still reports
        // its bytes, so they are appended before the loop condition ends the loop.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.body.size() + got > options.maxBodyBytes) {
            out.error = TooLong(options.maxBodyBytes);
            out.body.clear();
            return out;
        }
        out.body.append(chunk, got);
        shared.received = out.body.size();
    }
    // Reaching the end of the file sets only the eof and fail bits; the bad bit alone means a real
    // read error.
    if (in.bad()) {
        out.error = "cannot read the file " + path;
        out.body.clear();
    }
    return out;
}

// One GET, without following anything.
Outcome GetOnce(const SplitUrl& url, const WebRequestOptions& options, WebRequest::Shared& shared, bool& tooLong) {
    httplib::Client client(url.origin.scheme + "://" + url.origin.host + ":" + std::to_string(url.origin.port));
    // The client takes whole seconds and the remaining microseconds separately: 2500 ms becomes 2
    // s and 500000 us.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options.timeout);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(options.timeout - seconds);
    client.set_connection_timeout(seconds.count(), micros.count());
    client.set_read_timeout(seconds.count(), micros.count());
    client.set_write_timeout(seconds.count(), micros.count());
    client.set_follow_location(false);
    client.set_keep_alive(false);
    {
        const std::lock_guard lock(shared.mutex);
        // Published before the aborted check below. Abort() sets the flag first and then looks for
        // the client, so an abort is either seen by that check or finds this client to stop.
        shared.client = &client;
    }
    Outcome out;
    httplib::Headers headers;
    for (const auto& [name, value] : options.headers) headers.emplace(name, value);
    // Each hop counts from zero, so progress reflects the answer being received now and not
    // earlier redirects.
    shared.received = 0;
    shared.total = 0;
    const auto result = shared.aborted ? httplib::Result{nullptr, httplib::Error::Canceled}
                                       : client.Get(
              url.target, headers,
              [&](const httplib::Response& response) {
                  out.status = response.status;
                  // A redirect's own body is irrelevant: its length is not checked here, and the
                  // content receiver drops its bytes.
                  if (IsRedirect(response.status)) return true;
                  const std::size_t length = ParseLength(response.get_header_value("Content-Length"));
                  // A declared length over the limit ends the transfer before any of the body is
                  // stored.
                  if (length > options.maxBodyBytes) {
                      tooLong = true;
                      return false;
                  }
                  shared.total = length;
                  return !shared.aborted.load();
              },
              [&](const char* data, std::size_t length) {
                  if (shared.aborted) return false;
                  if (IsRedirect(out.status)) return true;
                  // Needed besides the header check, because the length may be absent or
                  // unparsable.
                  if (out.body.size() + length > options.maxBodyBytes) {
                      tooLong = true;
                      return false;
                  }
                  out.body.append(data, length);
                  shared.received = out.body.size();
                  return true;
              });
    {
        const std::lock_guard lock(shared.mutex);
        // The client is a local of this function, so the pointer must be cleared before it is
        // destroyed, or Abort() would call into a dead object.
        shared.client = nullptr;
    }
    // Stopping from a callback also makes the result an error, so abort and the size limit are
    // tested first to give their own texts instead of the library's.
    if (shared.aborted) {
        out.error = "aborted";
    } else if (tooLong) {
        out.error = TooLong(options.maxBodyBytes);
    } else if (!result) {
        out.error = httplib::to_string(result.error());
    } else if (IsRedirect(result->status)) {
        out.body = result->get_header_value("Location");  // the caller follows it
    }
    if (!out.error.empty()) out.body.clear();
    return out;
}

Outcome Fetch(std::string url, const WebRequestOptions& options, WebRequest::Shared& shared) {
    if (url.starts_with(kFileScheme)) return ReadFile(url.substr(kFileScheme.size()), options, shared);
    Outcome out;
    for (;;) {
        std::string error;
        const auto split = Split(url, error);
        if (!split) {
            out.error = "bad URL " + url + ": " + error;
            return out;
        }
        bool tooLong = false;
        Outcome hop = GetOnce(*split, options, shared, tooLong);
        // GetOnce starts each Outcome with a count of 0, so the running count is carried over by
        // hand.
        hop.redirects = out.redirects;
        if (!hop.error.empty()) return hop;
        if (IsRedirect(hop.status)) {
            if (hop.body.empty()) {
                hop.error = "HTTP " + std::to_string(hop.status) + " without a Location";
                return hop;
            }
            // With maxRedirects at 5, the sixth redirect raises the count to 6 and fails.
            if (++hop.redirects > options.maxRedirects) {
                hop.error = "too many redirects (more than " + std::to_string(options.maxRedirects) + ")";
                hop.body.clear();
                return hop;
            }
            url = Resolve(*split, hop.body);
            if (url.starts_with(kFileScheme)) {  // a server may not send us to the local disk
                hop.error = "a redirect to a file URL is refused";
                hop.body.clear();
                return hop;
            }
            out = std::move(hop);
            continue;
        }
        // Unlike the other errors of a hop, a bad status keeps the body, so a 404 page can still
        // be read through bytes().
        if (hop.status < 200 || hop.status > 299) hop.error = "HTTP " + std::to_string(hop.status);
        return hop;
    }
}

}  // namespace

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

// The abort comes first so that the join need not wait for a full transfer. Clearing the owner
// turns a callback still in the queue into a no-op, and the join is required because destroying a
// joinable thread terminates the program.
WebRequest::~WebRequest() {
    Abort();
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->owner = nullptr;
    }
    if (worker_.joinable()) worker_.join();
}

void WebRequest::Send() { Send(Engine::current().mainThread()); }

void WebRequest::Send(MainThreadQueue& queue) {
    // Only the destructor joins the worker, so it stays joinable after finishing and a request can
    // be sent just once.
    if (worker_.joinable() || done_) return;
    // Captures copies and not the request itself; the queue is held by reference and must outlive
    // the worker.
    worker_ = std::thread([shared = shared_, url = url_, options = options_, &queue] {
        auto outcome = std::make_shared<Outcome>(Fetch(url, options, *shared));
        queue.Post([shared, outcome] {
            WebRequest* owner = nullptr;
            {
                const std::lock_guard lock(shared->mutex);
                owner = shared->owner;
            }
            if (!owner || owner->done_) return;
            owner->error_ = std::move(outcome->error);
            owner->responseCode_ = outcome->status;
            owner->bytes_ = std::move(outcome->body);
            owner->redirects_ = outcome->redirects;
            // Set after the result fields and before the callback, which therefore sees a finished
            // request.
            owner->done_ = true;
            // Moving the callback to a local keeps it alive while it runs, even if it calls
            // SetCompleted.
            if (auto completed = std::move(owner->completed_)) completed(*owner);
        });
    });
}

void WebRequest::Abort() {
    // The flag is never reset, so aborting before Send() makes a later Send() fetch nothing.
    shared_->aborted = true;
    const std::lock_guard lock(shared_->mutex);
    if (shared_->client) shared_->client->stop();
}

void WebRequest::SetCompleted(std::function<void(WebRequest&)> completed) { completed_ = std::move(completed); }

float WebRequest::downloadProgress() const {
    if (done_ && error_.empty()) return 1.0f;
    const std::size_t total = shared_->total;
    // Avoids dividing by zero; an empty file or an unknown length shows 0 until the request is
    // done.
    if (total == 0) return 0.0f;
    // 512 of 2048 bytes gives 0.25. The clamp covers a file that grew after its size was taken.
    return std::min(1.0f, static_cast<float>(static_cast<double>(shared_->received) / static_cast<double>(total)));
}

std::size_t WebRequest::downloadedBytes() const { return shared_->received; }

}  // namespace engine::net
