/*
 * Checks the event table against a real folder on disk: batches go in with the time they were
 * received, and ListSince reads them back by row number. The id is the key, so an id that is
 * already stored comes back as known instead of making a second row.
 */
#include "tools/backend/EventTable.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace rr::backend {
namespace {

Event Make(const std::string& id, std::optional<std::string> params = std::nullopt) {
    return {id, "engine", "song_start", "2026-12-26T10:00:00Z", std::move(params)};
}

TEST(EventTable, ListsInArrivalOrderFromARowOnAndKeepsEverythingWhenReopened) {
    const rr::test::TempFolder folder("event-table");
    {
        EventTable table(folder.path());
        // The ids are deliberately out of alphabetical order, so a listing sorted by id would put
        // "a" first and fail.
        const std::vector<Event> first{Make("z", R"({"a":1})"), Make("a")};
        const InsertResult result = table.Insert(first, "2026-12-26T10:00:01.000Z");
        EXPECT_EQ(result.stored, (std::vector<std::string>{"z", "a"}));
        const std::vector<Event> second{Make("m"), Make("z")};
        EXPECT_EQ(table.Insert(second, "2026-12-26T10:00:02.000Z").known, (std::vector<std::string>{"z"}));
    }
    EventTable table(folder.path());
    const std::vector<StoredEvent> all = table.ListSince(0, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].event.id, "z");
    EXPECT_EQ(all[0].event.params, R"({"a":1})");
    EXPECT_EQ(all[0].received, "2026-12-26T10:00:01.000Z");
    EXPECT_EQ(all[1].event.id, "a");
    EXPECT_EQ(all[1].event.params, std::nullopt);
    EXPECT_EQ(all[2].event.id, "m");
    EXPECT_EQ(all[2].received, "2026-12-26T10:00:02.000Z");
    EXPECT_LT(all[0].row, all[1].row);
    EXPECT_LT(all[1].row, all[2].row);

    // The row given is excluded: asking from the row of "z" with a limit of 1 gives "a", and
    // asking from the last row gives nothing.
    const std::vector<StoredEvent> later = table.ListSince(all[0].row, 1);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].event.id, "a");
    EXPECT_TRUE(table.ListSince(all[2].row, 100).empty());
}

TEST(EventTable, AFolderThatCannotHoldTheTableIsAnError) {
    const rr::test::TempFolder folder("event-table");
    EXPECT_THROW(EventTable(folder.path() / "missing"), engine::SqliteError);
}

}  // namespace
}  // namespace rr::backend
