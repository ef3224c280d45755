#include "game/services/analytics/EventUploader.h"

#include "engine/core/Log.h"
#include "game/services/analytics/EventJson.h"
#include "game/services/analytics/EventTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

namespace rr {
namespace {

// What an answer means for the batch.
enum class Outcome { Acknowledged, Refused, Retry };

Outcome Classify(const engine::net::HttpResponse& response) {
    if (!response.answered()) return Outcome::Retry;
    if (response.status == 200) return Outcome::Acknowledged;
    // Only a batch the back end says is bad is refused; any other answer (a 404 from a server that
    // is not our back end, a 429, a 5xx) keeps the events for a later try.
    if (response.status == 400 || response.status == 413 || response.status == 422) return Outcome::Refused;
    return Outcome::Retry;
}

std::string Why(const engine::net::HttpResponse& response) {
    if (!response.answered()) return response.error;
    return fmt::format("status {}: {}", response.status, response.body.substr(0, 200));
}

}  // namespace

EventUploader::EventUploader(std::filesystem::path storeFile, EventUploaderOptions options)
    : file_(std::move(storeFile)), options_(options) {
    options_.maxBatchEvents = std::max<std::size_t>(1, options_.maxBatchEvents);
}

EventUploader::~EventUploader() { Stop(); }

bool EventUploader::Start(std::string_view backendUrl) {
    if (thread_.joinable()) {
        engine::Log::Error("Analytics upload: already started.");
        return false;
    }
    std::string error;
    std::optional<engine::net::HttpUrl> server = engine::net::ParseHttpUrl(backendUrl, &error);
    if (!server) {
        engine::Log::Error("Analytics upload: the back end address is not usable (" + error + "); events stay on the device.");
        return false;
    }
    {
        std::lock_guard guard(lock_);
        stopping_ = false;
        woken_ = true;  // whatever the table holds from earlier runs goes first
    }
    thread_ = std::thread([this, server = std::move(*server)]() mutable { Run(std::move(server)); });
    return true;
}

void EventUploader::Wake() {
    {
        std::lock_guard guard(lock_);
        woken_ = true;
    }
    changed_.notify_all();
}

void EventUploader::Stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool EventUploader::Wait(std::chrono::milliseconds delay, bool orWake) {
    std::unique_lock guard(lock_);
    changed_.wait_for(guard, delay, [&] { return stopping_ || (orWake && woken_); });
    if (orWake) woken_ = false;
    return !stopping_;
}

std::optional<EventTable> EventUploader::OpenTable() {
    try {
        return std::optional<EventTable>(std::in_place, file_);
    } catch (const engine::SqliteError& e) {
        engine::Log::Error(std::string("Analytics upload: the event store cannot be opened (") + e.what() + "); nothing is uploaded.");
        return std::nullopt;
    }
}

void EventUploader::Run(engine::net::HttpUrl server) {
    std::optional<EventTable> table = OpenTable();
    if (!table) return;
    const engine::net::HttpClient client(server);
    engine::net::HttpRequestOptions request;
    request.timeout = options_.requestTimeout;
    request.maxBodyBytes = 4u << 20;  // an answer lists at most a batch's ids
    std::mt19937 random{std::random_device{}()};

    std::size_t batchLimit = options_.maxBatchEvents;  // halved while a batch is refused
    int failuresInARow = 0;
    // A failure: log the first of a streak, then wait out the back-off.
    auto backOff = [&](const std::string& why) {
        ++failures_;
        const auto doubled = options_.firstRetry * (std::int64_t{1} << std::min(failuresInARow, 20));
        const auto delay = std::min<std::chrono::milliseconds>(doubled, options_.maxRetry);
        if (failuresInARow == 0)
            engine::Log::Warning("Analytics upload to " + server.ToString() + " failed (" + why + "); retrying with back-off.");
        ++failuresInARow;
        std::uniform_int_distribution<std::int64_t> jitter(delay.count() / 2, delay.count());
        return Wait(std::chrono::milliseconds(jitter(random)), false);
    };

    while (Wait(std::chrono::milliseconds(0), true)) {
        std::vector<StoredEvent> batch;
        try {
            batch = table->Oldest(batchLimit, options_.maxBatchBytes);
        } catch (const engine::SqliteError& e) {
            if (!backOff(e.what())) return;
            continue;
        }
        if (batch.empty()) {
            batchLimit = options_.maxBatchEvents;
            // Sleep until an event is stored (the wait's time is only a safety net).
            if (!Wait(std::chrono::minutes(1), true)) return;
            Wake();  // look again at once, without waiting for another event
            continue;
        }
        const engine::net::HttpResponse response = client.Post("/events", BatchToJson(batch), "application/json", request);
        const Outcome outcome = Classify(response);
        try {
            if (outcome == Outcome::Acknowledged) {
                const std::optional<std::vector<std::string>> ids = AcknowledgedIds(response.body);
                std::unordered_set<std::string> sent;
                for (const StoredEvent& e : batch) sent.insert(e.id);
                std::vector<std::string> mine;
                if (ids)
                    for (const std::string& id : *ids)
                        if (sent.count(id)) mine.push_back(id);  // never an id this batch did not carry
                const std::int64_t removed = mine.empty() ? 0 : table->Delete(mine);
                if (removed == 0) {
                    if (!backOff(ids ? "the answer acknowledged none of the batch" : "the answer cannot be read")) return;
                    continue;
                }
                acknowledged_ += removed;
                if (failuresInARow > 0) engine::Log::Info("Analytics upload to " + server.ToString() + " works again.");
                failuresInARow = 0;
                if (batch.size() < batchLimit) batchLimit = options_.maxBatchEvents;  // the refused part is behind us
            } else if (outcome == Outcome::Refused) {
                failuresInARow = 0;
                if (batch.size() > 1) {
                    batchLimit = batch.size() / 2;  // find the event it refuses
                } else {
                    engine::Log::Error("Analytics upload: the back end refused the event " + batch[0].name + " (" + batch[0].id +
                                       ", " + Why(response) + "); it is dropped, as it would be refused every time.");
                    refused_ += table->Delete({batch[0].id});
                    batchLimit = options_.maxBatchEvents;
                }
            } else {
                if (!backOff(Why(response))) return;
                continue;
            }
        } catch (const engine::SqliteError& e) {
            if (!backOff(e.what())) return;
            continue;
        }
        Wake();  // more may be waiting
    }
}

}  // namespace rr
