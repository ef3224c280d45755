#pragma once
// EventUploader: sends the event store's table to the back end (POST <backend>/events, see
// docs/backend-protocol.md) from a thread of its own, with its own connection to the store's file.
//
// - Batches of the oldest events, at most 1000 and about 1 MB of body. Only the ids the answer
//   lists as stored or known are deleted; the rest stay and go again.
// - A connection error, a timeout, a 5xx, a 429 or an answer it cannot read is retried after an
//   exponential back-off with jitter (firstRetry doubling up to maxRetry, each wait drawn between
//   half and all of it); new events do not cut a back-off short.
// - Any other 4xx (a 400 for a malformed event, a 413) means something in the batch would be
//   refused for ever: the batch is halved and tried again, until a single refused event is left;
//   that one is deleted with an error line naming it, so one bad event never holds back the rest.
// - It sleeps while the table is empty and wakes on Wake() (the store calls it for each event).
// - Stop() (and the destructor) ends the thread and joins it; a request in flight is finished
//   first (bounded by requestTimeout). An upload cut off by a quit or a kill is simply sent again
//   next run: the back end keeps an id once.
// Does not: touch the engine or the game (only the log), or upload the events of a memory-only
// store.

#include "engine/net/HttpClient.h"
#include "game/services/analytics/StoredEvent.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace rr {

class EventTable;

struct EventUploaderOptions {
    std::size_t maxBatchEvents = 1000;
    std::size_t maxBatchBytes = 1000 * 1000;  ///< under the protocol's 1 MiB, with room for the envelope
    std::chrono::milliseconds requestTimeout{5000};
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds maxRetry{5 * 60 * 1000};
};

class EventUploader {
public:
    explicit EventUploader(std::filesystem::path storeFile, EventUploaderOptions options = {});
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    /// Starts uploading to `backendUrl` ("http://127.0.0.1:8750"); false, with an error line, for
    /// a URL that is not http(s) or when already started.
    bool Start(std::string_view backendUrl);
    /// There may be new events.
    void Wake();
    /// Ends the thread (a request in flight first) and joins it. Safe to call more than once.
    void Stop();
    bool running() const { return thread_.joinable(); }

    /// Events deleted because the back end acknowledged them, and because it refused them.
    std::int64_t acknowledged() const { return acknowledged_.load(); }
    std::int64_t refused() const { return refused_.load(); }
    /// Uploads that failed and were retried.
    std::int64_t failures() const { return failures_.load(); }

private:
    void Run(engine::net::HttpUrl server);
    /// Waits for `delay` or a stop; with `orWake`, a Wake ends it too. False when stopping.
    bool Wait(std::chrono::milliseconds delay, bool orWake);
    std::optional<EventTable> OpenTable();

    std::filesystem::path file_;
    EventUploaderOptions options_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool woken_ = true;
    std::atomic<std::int64_t> acknowledged_{0};
    std::atomic<std::int64_t> refused_{0};
    std::atomic<std::int64_t> failures_{0};
    std::thread thread_;  // last: it starts after everything it uses
};

}  // namespace rr
