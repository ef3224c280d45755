// Any bytes given to the back end as the body of POST /events either are refused with a message and
// no events, or give at most 1000 events whose ids, legs, names, times and params keep the
// protocol's rules. The body the game's uploader would send for those events reads back to the same
// events, and storing them keeps each id once: the answer names every id of the batch once, and
// the rows added are the ones it calls stored.

#include "game/services/analytics/EventJson.h"
#include "tools/backend/EventBatch.h"
#include "tools/backend/EventTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace backend = rr::backend;

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int low, int high) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= low && value <= high;
}

// YYYY-MM-DDTHH:MM:SS, an optional fraction of 1 to 9 digits, Z.
bool IsUtcTime(std::string_view t) {
    if (t.size() < 20 || t.back() != 'Z') return false;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return false;
    if (!Digits(t, 0, 4, 0, 9999) || !Digits(t, 5, 2, 1, 12) || !Digits(t, 8, 2, 1, 31) || !Digits(t, 11, 2, 0, 23) ||
        !Digits(t, 14, 2, 0, 59) || !Digits(t, 17, 2, 0, 60))
        return false;
    if (t.size() == 20) return true;
    return t[19] == '.' && t.size() >= 22 && t.size() <= 30 && Digits(t, 20, t.size() - 21, 0, 999999999);
}

// Code points of UTF-8 text, or -1 when it is not valid UTF-8.
long CodePoints(std::string_view text) {
    long count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        i += length;
    }
    return count;
}

void CheckEvent(const backend::Event& e) {
    Check(!e.id.empty() && e.id.size() <= 64);
    for (char c : e.id) Check(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    Check(e.leg == "engine" || e.leg == "firebase" || e.leg == "appsflyer");
    const long length = CodePoints(e.name);
    Check(length >= 1 && length <= 100);
    // No control character: C0, DEL or C1 (U+0080 to U+009F).
    for (char c : e.name) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    for (std::size_t i = 0; i + 1 < e.name.size(); ++i)
        Check(!(static_cast<unsigned char>(e.name[i]) == 0xC2 && static_cast<unsigned char>(e.name[i + 1]) < 0xA0));
    Check(IsUtcTime(e.time));
    if (!e.params) return;
    const auto params = nlohmann::json::parse(*e.params, nullptr, /*allow_exceptions=*/false);
    Check(params.is_object());
    for (const auto& [key, value] : params.items()) Check(value.is_string() || value.is_number() || value.is_boolean());
}

bool SameEvent(const backend::Event& a, const backend::Event& b) {
    return a.id == b.id && a.leg == b.leg && a.name == b.name && a.time == b.time && a.params == b.params;
}

// One table for the whole run, in a folder of its own on tmpfs when there is one (every stored
// batch is a synced transaction); it starts again now and then so that it does not grow without end.
class Table {
public:
    backend::EventTable& Get() {
        if (!table_ || ++uses_ % 20000 == 0) {
            table_.reset();
            std::error_code ec;
            if (dir_.empty()) {
                const std::filesystem::path shm = "/dev/shm";
                dir_ = (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
                       ("rr-fuzz-event-batch-" + std::to_string(::getpid()));
            }
            std::filesystem::remove_all(dir_, ec);
            std::filesystem::create_directories(dir_);
            table_ = std::make_unique<backend::EventTable>(dir_);
            lastRow_ = 0;
        }
        return *table_;
    }
    std::int64_t& lastRow() { return lastRow_; }
    ~Table() {
        table_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<backend::EventTable> table_;
    std::int64_t lastRow_ = 0;
    unsigned uses_ = 0;
};

void CheckStored(const std::vector<backend::Event>& events) {
    static Table table;
    backend::EventTable& events_table = table.Get();
    const backend::InsertResult result = events_table.Insert(events, "2026-12-26T10:00:00.000Z");

    std::vector<std::string> unique;  // the batch's ids, each once, in order
    for (const auto& e : events)
        if (std::find(unique.begin(), unique.end(), e.id) == unique.end()) unique.push_back(e.id);
    std::vector<std::string> named = result.stored;
    named.insert(named.end(), result.known.begin(), result.known.end());
    Check(named.size() == unique.size());
    Check(std::set<std::string>(named.begin(), named.end()) == std::set<std::string>(unique.begin(), unique.end()));

    const auto rows = events_table.ListSince(table.lastRow(), events.size() + 1);
    Check(rows.size() == result.stored.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Check(rows[i].event.id == result.stored[i]);
        // The row is the batch's first event with that id.
        const auto first = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == rows[i].event.id; });
        Check(SameEvent(rows[i].event, *first));
        table.lastRow() = rows[i].row;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        const backend::EventBatch batch = backend::ParseEventBatch(body);
        if (!batch.ok()) {
            Check(batch.events.empty());
            return 0;
        }
        Check(batch.events.size() <= backend::kMaxBatchEvents);
        for (const auto& e : batch.events) CheckEvent(e);

        // The uploader's body for the same events.
        std::vector<rr::StoredEvent> upload;
        for (const auto& e : batch.events) upload.push_back({e.id, e.leg, e.name, e.params.value_or(""), e.time});
        const backend::EventBatch again = backend::ParseEventBatch(rr::BatchToJson(upload));
        Check(again.ok() && again.events.size() == batch.events.size());
        for (std::size_t i = 0; i < batch.events.size(); ++i) Check(SameEvent(again.events[i], batch.events[i]));

        CheckStored(batch.events);
    } catch (...) {
        std::abort();
    }
    return 0;
}
