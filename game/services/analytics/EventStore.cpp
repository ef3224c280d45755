/*
 * Writes events to an SQLite table while that works and to a deque in memory once it does not;
 * whether table_ is null is the one switch between the two. The constructor sets it through Open,
 * and Fail clears it for the rest of the object's life. Add checks an event, writes it, trims
 * through Cap and calls the onStored_ hook last. Another connection may delete rows meanwhile, so
 * count_ can run high until Cap or Count reads it afresh.
 */
#include "game/services/analytics/EventStore.h"

#include "engine/core/Log.h"
#include "engine/io/SetAside.h"
#include "game/services/analytics/EventJson.h"

#include <cstdio>
#include <system_error>

namespace rr {
namespace {

// Looks at the path itself without following a link, so a dangling link still counts as something
// to move aside.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

EventStore::EventStore(const std::filesystem::path& folder, std::size_t maxEvents)
    : maxEvents_(maxEvents < 1 ? 1 : maxEvents) {
    if (folder.empty()) return;
    file_ = folder / kFileName;
    Open();
}

void EventStore::Open() {
    std::string why;
    try {
        table_ = std::make_unique<EventTable>(file_);
        // A table that opens but cannot be counted throws here and is handled like one that did
        // not open.
        count_ = table_->Count();
        return;
    } catch (const engine::SqliteError& e) {
        why = e.what();
    }
    // The count may have thrown with the table already open; this closes it before the file is
    // moved.
    table_.reset();
    // With nothing at the path there is no damaged file to move, so a second attempt would gain
    // nothing.
    if (!Exists(file_)) {
        engine::Log::Error("Analytics: the event store " + file_.string() + " cannot be made (" + why +
                           "); this run's events are kept in memory only.");
        return;
    }
    if (const std::string failure = SetAside(); !failure.empty()) {
        engine::Log::Error("Analytics: the event store " + file_.string() + " cannot be opened (" + why +
                           ") nor moved aside (" + failure + "); this run's events are kept in memory only.");
        return;
    }
    try {
        table_ = std::make_unique<EventTable>(file_);
        count_ = 0;
        engine::Log::Error("Analytics: the event store " + file_.string() + " could not be opened (" + why +
                           "); it was moved to " + setAside_.string() + " and a new store started.");
    } catch (const engine::SqliteError& e) {
        table_.reset();
        engine::Log::Error("Analytics: the event store " + file_.string() + " could not be opened (" + why +
                           "); it was moved to " + setAside_.string() + ", and a new one cannot be made (" + e.what() +
                           "); this run's events are kept in memory only.");
    }
}

std::string EventStore::SetAside() {
    std::filesystem::path target;
    if (std::string failure = engine::SetAsideUnreadable(file_, target); !failure.empty()) return failure;
    // Its log goes with it (it may hold the file's last commits); the shared-memory index is rebuilt.
    const std::string wal = file_.string() + "-wal";
    // SQLite finds a log by the database's name, so one left here would sit beside the new store.
    if (Exists(wal)) std::rename(wal.c_str(), (target.string() + "-wal").c_str());
    std::error_code ec;
    std::filesystem::remove(file_.string() + "-shm", ec);
    setAside_ = std::move(target);
    return {};
}

std::optional<std::string> EventStore::Add(AnalyticsLeg leg, std::string_view name, const std::optional<AnalyticParams>& params) {
    if (name.empty() || name.size() > kMaxNameBytes) {
        engine::Log::Error("Analytics: an event named \"" + std::string(name.substr(0, kMaxNameBytes)) +
                           "\" is not stored: a name has 1 to 100 bytes.");
        return std::nullopt;
    }
    StoredEvent event{NewEventId(), std::string(ToString(leg)), std::string(name), ParamsToJson(params), UtcNowText()};
    // The limit is on the JSON text, hence the conversion first; exactly 65,536 bytes still pass.
    if (event.params.size() > kMaxParamsBytes) {
        engine::Log::Error("Analytics: the event " + event.name + " is not stored: its parameters take " +
                           std::to_string(event.params.size()) + " bytes, more than 64 KiB.");
        return std::nullopt;
    }
    bool stored = false;
    if (table_) {
        try {
            table_->Insert(event);
            // Reached only when Insert did not throw, so a failed write is not counted.
            ++count_;
            stored = true;
        } catch (const engine::SqliteError& e) {
            Fail(e.what());
        }
    }
    if (!stored) memory_.push_back(event);  // this one is kept, like every later one
    // By now the event is in the file or in memory, so a failed trim does not cost the caller its
    // id.
    try {
        Cap();
    } catch (const engine::SqliteError& e) {
        Fail(e.what());
    }
    if (onStored_) onStored_();
    return event.id;
}

// Rows already written stay in the file, but from here on Count and Cap look at memory_ alone.
void EventStore::Fail(const std::string& why) {
    table_.reset();
    engine::Log::Error("Analytics: the event store " + file_.string() + " cannot be written (" + why +
                       "); this run's further events are kept in memory only.");
}

void EventStore::Cap() {
    const auto max = static_cast<std::int64_t>(maxEvents_);
    std::int64_t dropped = 0;
    if (table_) {
        if (count_ <= max) return;
        // With a cap of 100,000 and count_ at 100,001, an upload that removed 1,000 rows makes
        // this 99,001 and nothing is dropped.
        count_ = table_->Count();  // the uploader may have taken some since
        if (count_ > max) {
            dropped = table_->DeleteOldest(count_ - max);
            count_ -= dropped;
        }
    } else {
        while (static_cast<std::int64_t>(memory_.size()) > max) {
            memory_.pop_front();
            ++dropped;
        }
    }
    if (dropped == 0) return;
    if (droppedForCap_ == 0)
        engine::Log::Warning("Analytics: the event store is full (" + std::to_string(max) +
                             " events); the oldest are dropped from now on.");
    droppedForCap_ += dropped;
}

std::int64_t EventStore::Count() {
    if (!table_) return static_cast<std::int64_t>(memory_.size());
    try {
        // Storing the result also corrects count_ for the next Cap.
        return count_ = table_->Count();
    } catch (const engine::SqliteError& e) {
        Fail(e.what());
        return static_cast<std::int64_t>(memory_.size());
    }
}

}  // namespace rr
