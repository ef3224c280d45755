#pragma once
// EventStore: the on-device analytics store, "analytics.sqlite" in the player data folder. Every
// event of every leg is stored here, committed before Add returns, with an id made when it is
// stored; the uploader (EventUploader) sends the table to the back end and deletes what it
// acknowledges.
//
// - A store that cannot be opened (a damaged file, a read-only folder) is logged once; a damaged
//   file is moved aside to "analytics.sqlite.unreadable-<UTC time>" (kept, never deleted) and a
//   fresh one started; when no file can be used the events are kept in memory only, for this run.
// - An empty folder (tests, tools) means memory only, without a word.
// - At most maxEvents are kept (100,000 by default, some 30 MB): beyond that the oldest are
//   dropped, logged at the first drop of the run. An offline player's disk does not fill.
// - An event the back end would refuse for ever (a name of 0 or over 100 bytes, parameters over
//   64 KiB of JSON) is not stored, with an error line.
// Main thread only. Does not: upload, or keep a write that failed (it is logged and lost).

#include "game/services/AnalyticParams.h"
#include "game/services/analytics/AnalyticsLeg.h"
#include "game/services/analytics/EventTable.h"
#include "game/services/analytics/StoredEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

class EventStore {
public:
    static constexpr std::string_view kFileName = "analytics.sqlite";
    static constexpr std::size_t kDefaultMaxEvents = 100000;
    static constexpr std::size_t kMaxNameBytes = 100;
    static constexpr std::size_t kMaxParamsBytes = 64 * 1024;

    explicit EventStore(const std::filesystem::path& folder, std::size_t maxEvents = kDefaultMaxEvents);

    /// Stores the event; its id, or nothing when it was refused.
    std::optional<std::string> Add(AnalyticsLeg leg, std::string_view name, const std::optional<AnalyticParams>& params);

    /// True while events go to the file (not memory only).
    bool persistent() const { return table_ != nullptr; }
    /// The store's file (even when it could not be used); empty without a folder.
    const std::filesystem::path& file() const { return file_; }
    /// Where a damaged file found at open was moved; empty if none was.
    const std::filesystem::path& setAsideFile() const { return setAside_; }
    /// Events now held (in the file, or in memory).
    std::int64_t Count();
    /// Events dropped this run because the store was full.
    std::int64_t droppedForCap() const { return droppedForCap_; }
    /// The events kept in memory when there is no file, oldest first.
    const std::deque<StoredEvent>& memoryEvents() const { return memory_; }

    /// Called after each event stored (the uploader's wake-up).
    void SetOnStored(std::function<void()> onStored) { onStored_ = std::move(onStored); }

private:
    void Open();
    std::string SetAside();  // "" or why the file could not be moved
    void Cap();
    void Fail(const std::string& why);

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::size_t maxEvents_;
    std::unique_ptr<EventTable> table_;
    std::int64_t count_ = 0;  // what the table held at the last count, plus what was added since
    std::int64_t droppedForCap_ = 0;
    std::deque<StoredEvent> memory_;
    std::function<void()> onStored_;
};

}  // namespace rr
