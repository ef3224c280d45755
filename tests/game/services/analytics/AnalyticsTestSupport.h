#pragma once
// Helpers of the analytics store tests: polling with a deadline, and reading a store's file
// directly through a connection of the test's own.

#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/EventTable.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace rr::test {

/// Polls `condition` until it holds or `limit` has passed; whether it holds.
inline bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// Every event of the store's file in `folder`, oldest first.
inline std::vector<StoredEvent> StoredIn(const std::filesystem::path& folder) {
    EventTable table(folder / EventStore::kFileName);
    return table.Oldest(1u << 30, std::size_t(-1));
}

inline std::int64_t CountIn(const std::filesystem::path& folder) {
    return EventTable(folder / EventStore::kFileName).Count();
}

}  // namespace rr::test
