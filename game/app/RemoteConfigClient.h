#pragma once
// RemoteConfigClient: our remote-configuration service, over the local back end's GET /config
// (docs/backend-protocol.md). It holds three layers: the registered defaults, the last fetched
// document and the active one; a reader sees the active value of a key, else its default, else "".
// A fetched document is in force only once activated.
// Fetch (blocking, for a worker thread):
//   - a document fetched less than `cacheExpiration` ago (kept with its fetch time in the cache
//     file of the player-data folder, so it survives a restart) is served from there, no request;
//   - otherwise GET /config, with If-None-Match when the cache has an ETag: 200 brings a new
//     document (every value a string), 304 keeps the cached one; either is a success, and the
//     cache file is replaced atomically with the document and the new fetch time;
//   - throttled: a 429 answer holds fetches off for its Retry-After seconds (1 to 3600, 60 when
//     absent or unreadable); until then a fetch is refused without a request;
//   - no answer (refused, timed out, too long), another status or a malformed document faults the
//     fetch: the last fetch status is a failure and nothing changes.
// Thread-safe: the fetch runs on a worker while the main thread reads values; one fetch at a time.
// Does not: retry, fetch on its own, or log values (keys and settings may be secret).

#include "engine/net/HttpClient.h"
#include "game/app/IRemoteConfigSource.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class RemoteConfigClient final : public IRemoteConfigSource {
public:
    using Clock = std::chrono::system_clock;

    /// The service's status of the last fetch (the numbers are the service's).
    enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
    enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
    /// How a fetch task ended.
    enum class FetchOutcome { Completed, Faulted, Cancelled };

    struct FetchInfo {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  ///< Pending also before any fetch
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
        Clock::time_point fetchTime{};      ///< when the document in hand was fetched
        Clock::time_point throttledEndTime{};
    };

    struct Options {
        engine::net::HttpUrl server;
        std::filesystem::path cacheFile;  ///< "" for no cache file
        std::chrono::milliseconds timeout{5000};
        std::size_t maxBodyBytes = 8u << 20;
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
    };

    /// A document: key to value text.
    using Document = std::map<std::string, std::string, std::less<>>;
    /// What the cache file holds.
    struct CacheContents {
        Document document;
        std::string etag;
        Clock::time_point fetchTime{};

        friend bool operator==(const CacheContents&, const CacheContents&) = default;
    };

    /// The cache file in a player-data folder.
    static std::filesystem::path CacheFileIn(const std::filesystem::path& dataFolder);

    /// A fetched document's text: a JSON object whose values are all strings. Throws
    /// std::runtime_error saying what is wrong.
    static Document ParseDocument(std::string_view text);
    /// The cache file's text as CacheText writes it. Throws std::runtime_error saying what is wrong,
    /// also for a fetch time before 1970 or beyond what the clock holds (no fetch wrote it).
    static CacheContents ParseCache(std::string_view text);
    static std::string CacheText(const CacheContents& cache);

    /// Reads the cache file, if any; one that cannot be read is ignored with a warning.
    explicit RemoteConfigClient(Options options);

    std::string GetString(std::string_view key) const override;
    void SetDefaults(const RemoteConfigDefaults& defaults) override;
    std::vector<std::string> Keys() const override;

    /// Fetches as the class comment says. `cancel`, when set during the fetch, cancels it.
    FetchOutcome Fetch(std::chrono::seconds cacheExpiration, const std::atomic<bool>* cancel = nullptr);
    /// Puts the fetched document in force; false when there was none new to activate.
    bool Activate();
    FetchInfo Info() const;

    /// GET requests made so far (tests check that the cache spares them).
    int requestsMade() const { return requests_.load(); }

private:
    void LoadCache();
    void SaveCache(const Document& document, const std::string& etag, Clock::time_point fetchTime);
    FetchOutcome Fail(FetchFailureReason reason, FetchOutcome outcome);

    const Options options_;
    mutable std::mutex mutex_;   // guards everything below but the fetch itself
    std::mutex fetchMutex_;      // one fetch at a time
    Document defaults_;
    Document active_;
    Document fetched_;
    bool fetchedIsNew_ = false;  // fetched_ not yet activated
    // The cache file's contents.
    bool hasCache_ = false;
    Document cached_;
    std::string cachedEtag_;
    Clock::time_point cachedTime_{};
    FetchInfo info_;
    std::atomic<int> requests_{0};
};

/// A time as ISO 8601 UTC text ("2026-01-02T03:04:05Z").
std::string RemoteConfigTimeText(RemoteConfigClient::Clock::time_point time);

}  // namespace rr
