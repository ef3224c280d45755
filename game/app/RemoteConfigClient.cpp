/*
 * Fetches a configuration document over HTTP, keeps it in memory and in a cache file, and serves
 * its values to readers. A successful Fetch fills the cached and fetched copies, and Activate then
 * copies the fetched one over the active one, which lookups try before the defaults. One mutex
 * lets a single fetch run at a time, while a second guards the shared state for short spells, so
 * readers do not wait for the network.
 */
#include "game/app/RemoteConfigClient.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace rr {
namespace {

constexpr std::uintmax_t kMaxCacheBytes = 16u << 20;
constexpr int kDefaultThrottleSeconds = 60;
constexpr int kMaxThrottleSeconds = 3600;

using Document = RemoteConfigClient::Document;

// Outside JSON text parsed, or std::runtime_error saying why not.
nlohmann::json ParseJson(std::string_view text) {
    // Nesting is checked first, so text that breaks the limit of 64 never reaches the parser.
    if (const auto problem = engine::JsonNestingProblem(text, 64)) throw std::runtime_error(*problem);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
}

Document DocumentFrom(const nlohmann::json& json) {
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    Document document;
    for (const auto& [key, value] : json.items()) {
        // One value that is not a string rejects the whole document, so no partial configuration
        // gets through.
        if (!value.is_string()) throw std::runtime_error("the value of \"" + key + "\" is not a string");
        document.emplace(key, value.get<std::string>());
    }
    return document;
}

// The whole text must be a number: "120" gives 120 and "7200" is cut to 3600, while "0", "12s", a
// date or an overflowing number gives 60.
int ThrottleSeconds(std::string_view retryAfter) {
    int seconds = 0;
    const char* end = retryAfter.data() + retryAfter.size();
    const auto [ptr, ec] = std::from_chars(retryAfter.data(), end, seconds);
    if (retryAfter.empty() || ec != std::errc() || ptr != end || seconds < 1) return kDefaultThrottleSeconds;
    return std::min(seconds, kMaxThrottleSeconds);
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

}  // namespace

std::string RemoteConfigTimeText(RemoteConfigClient::Clock::time_point time) {
    const std::time_t seconds = RemoteConfigClient::Clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the local tm, so concurrent calls share no static buffer.
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::filesystem::path RemoteConfigClient::CacheFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "remote-config-cache.json";
}

Document RemoteConfigClient::ParseDocument(std::string_view text) { return DocumentFrom(ParseJson(text)); }

RemoteConfigClient::CacheContents RemoteConfigClient::ParseCache(std::string_view text) {
    const nlohmann::json json = ParseJson(text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    const auto time = json.find("fetch_time_ms");
    if (time == json.end() || !time->is_number_integer())
        throw std::runtime_error("\"fetch_time_ms\" is not a whole number");
    // Milliseconds since 1970 that the clock can hold: converting more would overflow it, and a time
    // before 1970 is none this client wrote.
    constexpr std::int64_t kMaxMillis = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count();
    // The parser holds non-negative integers as unsigned, and a huge one would turn negative if
    // read as int64. Each kind is therefore compared in its own type before the conversion below.
    if (time->is_number_unsigned() ? time->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxMillis)
                                   : time->get<std::int64_t>() < 0)
        throw std::runtime_error("\"fetch_time_ms\" is out of range");
    const auto config = json.find("config");
    if (config == json.end()) throw std::runtime_error("no \"config\"");
    CacheContents cache;
    try {
        cache.document = DocumentFrom(*config);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("\"config\": ") + e.what());
    }
    // A missing etag is accepted and stays empty, which makes the next request unconditional.
    if (const auto etag = json.find("etag"); etag != json.end()) {
        if (!etag->is_string()) throw std::runtime_error("\"etag\" is not a string");
        cache.etag = etag->get<std::string>();
    }
    cache.fetchTime = Clock::time_point(std::chrono::milliseconds(time->get<std::int64_t>()));
    return cache;
}

std::string RemoteConfigClient::CacheText(const CacheContents& cache) {
    nlohmann::json json;
    // Anything finer than a millisecond is dropped here, so such a time does not read back exactly
    // equal.
    json["fetch_time_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(cache.fetchTime.time_since_epoch()).count();
    json["etag"] = cache.etag;
    json["config"] = nlohmann::json::object();
    for (const auto& [key, value] : cache.document) json["config"][key] = value;
    return json.dump();
}

// LoadCache takes no lock, as no other thread can have the object yet.
RemoteConfigClient::RemoteConfigClient(Options options) : options_(std::move(options)) { LoadCache(); }

void RemoteConfigClient::LoadCache() {
    if (options_.cacheFile.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(options_.cacheFile, ec)) return;
    try {
        // Parsing finishes or throws before any member changes, so a bad file leaves no
        // half-loaded cache. What is loaded stays invisible to readers until a Fetch serves it and
        // Activate runs.
        CacheContents cache = ParseCache(engine::ReadFileBytes(options_.cacheFile, kMaxCacheBytes));
        cached_ = std::move(cache.document);
        cachedEtag_ = std::move(cache.etag);
        cachedTime_ = cache.fetchTime;
        hasCache_ = true;
    } catch (const std::exception& e) {
        // A cache is only a saving: without it the next fetch asks the back end.
        engine::Log::Warning("RemoteConfig cache " + options_.cacheFile.string() + " cannot be read and is ignored: " + e.what());
    }
}

void RemoteConfigClient::SaveCache(const Document& document, const std::string& etag, Clock::time_point fetchTime) {
    if (options_.cacheFile.empty()) return;
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below reports
    // the failure.
    std::filesystem::create_directories(options_.cacheFile.parent_path(), ec);
    if (const std::string error = engine::WriteFileAtomically(options_.cacheFile, CacheText({document, etag, fetchTime})); !error.empty())
        engine::Log::Warning("RemoteConfig cache cannot be written (the next start fetches again): " + error);
}

std::string RemoteConfigClient::GetString(std::string_view key) const {
    std::lock_guard guard(mutex_);
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

void RemoteConfigClient::SetDefaults(const RemoteConfigDefaults& defaults) {
    // The texts are built before locking, so readers wait only for the move.
    Document texts;
    for (const auto& [key, value] : defaults) texts.insert_or_assign(key, RemoteConfigText(value));
    std::lock_guard guard(mutex_);
    defaults_ = std::move(texts);
}

std::vector<std::string> RemoteConfigClient::Keys() const {
    std::lock_guard guard(mutex_);
    std::set<std::string> keys;
    for (const auto& entry : defaults_) keys.insert(entry.first);
    for (const auto& entry : active_) keys.insert(entry.first);
    return {keys.begin(), keys.end()};
}

RemoteConfigClient::FetchInfo RemoteConfigClient::Info() const {
    std::lock_guard guard(mutex_);
    return info_;
}

bool RemoteConfigClient::Activate() {
    std::lock_guard guard(mutex_);
    // Each successful fetch sets the flag, even one served from the cache or answered 304, so true
    // does not prove that the values differ.
    if (!fetchedIsNew_) return false;
    active_ = fetched_;
    fetchedIsNew_ = false;
    return true;
}

// Takes mutex_ itself, so call it only with that mutex released.
RemoteConfigClient::FetchOutcome RemoteConfigClient::Fail(FetchFailureReason reason, FetchOutcome outcome) {
    std::lock_guard guard(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    return outcome;
}

RemoteConfigClient::FetchOutcome RemoteConfigClient::Fetch(std::chrono::seconds cacheExpiration, const std::atomic<bool>* cancel) {
    // Held to the end, request included, so a second caller waits. It is taken before mutex_, and
    // that order must stay to rule out a deadlock.
    std::lock_guard one(fetchMutex_);
    // Read once before the request, so the document's age and the throttle end both count from the
    // start of the fetch.
    const Clock::time_point now = options_.now();
    std::string etag;
    {
        std::lock_guard guard(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
        // A fetch time ahead of now (the clock was set back) is no proof of freshness.
        if (hasCache_ && cachedTime_ <= now && now - cachedTime_ < cacheExpiration) {
            fetched_ = cached_;
            fetchedIsNew_ = true;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = cachedTime_;
            return FetchOutcome::Completed;
        }
        // Comes after the cache check, so a fresh cache is served even while throttled. The
        // outcome is Completed although the status is Failure, so callers must read Info to tell
        // them apart.
        if (now < info_.throttledEndTime) {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            return FetchOutcome::Completed;
        }
        if (hasCache_) etag = cachedEtag_;
    }
    // The flag is looked at only before and after the request; setting it does not interrupt a Get
    // in progress.
    if (Cancelled(cancel)) return Fail(FetchFailureReason::Error, FetchOutcome::Cancelled);

    engine::net::HttpRequestOptions request;
    request.timeout = options_.timeout;
    request.maxBodyBytes = options_.maxBodyBytes;
    if (!etag.empty()) request.headers.emplace_back("If-None-Match", etag);
    // Counted before sending, so requests that fail are included.
    ++requests_;
    const engine::net::HttpResponse response = engine::net::HttpClient(options_.server).Get("/config", request);
    if (Cancelled(cancel)) return Fail(FetchFailureReason::Error, FetchOutcome::Cancelled);
    if (!response.answered()) {
        engine::Log::Warning("RemoteConfig the back end cannot be reached: " + response.error);
        return Fail(FetchFailureReason::Error, FetchOutcome::Faulted);
    }

    if (response.status == 429) {
        std::lock_guard guard(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = now + std::chrono::seconds(ThrottleSeconds(response.Header("Retry-After")));
        return FetchOutcome::Completed;
    }
    Document document;
    std::string newEtag;
    // A 304 makes sense only if an ETag was sent; otherwise it falls through to the fault below.
    // The cached document still matches that ETag, since fetchMutex_ keeps other fetches from
    // replacing it.
    if (response.status == 304 && !etag.empty()) {
        std::lock_guard guard(mutex_);
        document = cached_;
        newEtag = etag;
    } else if (response.status == 200) {
        try {
            document = ParseDocument(response.body);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("RemoteConfig the back end's document cannot be read: ") + e.what());
            return Fail(FetchFailureReason::Error, FetchOutcome::Faulted);
        }
        newEtag = response.Header("ETag");
    } else {
        engine::Log::Warning("RemoteConfig the back end answered with status " + std::to_string(response.status));
        return Fail(FetchFailureReason::Error, FetchOutcome::Faulted);
    }

    // Written without mutex_, so readers do not wait for the disk. A failed write only logs, and
    // the document is still taken into memory.
    SaveCache(document, newEtag, now);
    std::lock_guard guard(mutex_);
    // Copied here because the move into fetched_ below empties the local document.
    cached_ = document;
    cachedEtag_ = newEtag;
    cachedTime_ = now;
    hasCache_ = true;
    fetched_ = std::move(document);
    fetchedIsNew_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = now;
    return FetchOutcome::Completed;
}

}  // namespace rr
