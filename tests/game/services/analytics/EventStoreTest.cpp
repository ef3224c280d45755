// The on-device event store: typed parameters kept through the file, ids, the cap, events the back
// end would refuse, and the files it cannot use.

#include "engine/core/Log.h"
#include "game/services/analytics/EventJson.h"
#include "game/services/analytics/EventStore.h"
#include "tests/game/services/analytics/AnalyticsTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <set>

namespace rr {
namespace {

using nlohmann::json;
using test::StoredIn;
using test::TempFolder;

// Checks what callers can rely on by adding events and then looking at the result from outside.
// The JSON tests call the conversion functions directly on hand-built values, with no store
// involved. The store tests go through Add and then read back either the rows on disk, through
// StoredIn, or memoryEvents when the store has no file. A LogCapture has to exist before the store
// whose opening messages it should catch, so it is declared first.
TEST(EventJsonTest, ParametersKeepTheirKind) {
    const AnalyticParams params{{"small", std::int32_t{-3}},
                                {"big", std::int64_t{1} << 40},
                                {"single", 0.1f},
                                {"twice", 2.25},
                                {"flag", true},
                                {"text", std::string("Ode \"to\" Joy")},
                                {"nan", std::numeric_limits<double>::quiet_NaN()},
                                {"small", std::int32_t{7}}};  // a repeated key keeps its last value
    const json object = json::parse(ParamsToJson(params));
    // Eight entries go in and seven members come out: the two "small" entries share one key, while
    // the NaN entry still counts because it is written as text.
    EXPECT_EQ(object.size(), 7u);
    EXPECT_TRUE(object["small"].is_number_integer());
    EXPECT_EQ(object["small"], 7);
    // 2^40 does not fit in 32 bits, so narrowing anywhere on the way would change the value.
    EXPECT_EQ(object["big"].get<std::int64_t>(), std::int64_t{1} << 40);
    EXPECT_TRUE(object["single"].is_number_float());
    EXPECT_EQ(object["single"].get<double>(), 0.1);  // the float's own text, not 0.10000000149
    EXPECT_EQ(object["twice"], 2.25);
    EXPECT_TRUE(object["flag"].is_boolean());
    EXPECT_EQ(object["text"], "Ode \"to\" Joy");
    EXPECT_EQ(object["nan"], "nan");  // JSON has no NaN: a null would make the back end refuse the batch
    // No parameters and an empty list stay apart: the first gives an empty text, which is not
    // JSON, the second an empty object.
    EXPECT_EQ(ParamsToJson(std::nullopt), "");
    EXPECT_EQ(ParamsToJson(AnalyticParams{}), "{}");
    // Bytes that are not UTF-8 are replaced, never thrown on.
    EXPECT_NO_THROW(json::parse(ParamsToJson(AnalyticParams{{"raw", std::string("\xff\xfe")}})));
}

TEST(EventJsonTest, BatchAndAnswer) {
    const std::vector<StoredEvent> events{{"a1", "engine", "song_start", R"({"song_id":2})", "2026-01-01T00:00:00.000Z"},
                                          {"b2", "firebase", "bare", "", "2026-01-01T00:00:01.000Z"}};
    const json batch = json::parse(BatchToJson(events));
    ASSERT_EQ(batch["events"].size(), 2u);
    // Comparing whole objects means the parameter text must be nested as an object, not quoted as
    // a string, and an extra member would fail too.
    EXPECT_EQ(batch["events"][0], json::parse(R"({"id":"a1","leg":"engine","name":"song_start","time":"2026-01-01T00:00:00.000Z","params":{"song_id":2}})"));
    EXPECT_TRUE(batch["events"][1]["params"].is_null());

    // Ids under "stored" and under "known" both count as acknowledged, in that order. The next
    // case shows that "known" may be missing.
    EXPECT_EQ(AcknowledgedIds(R"({"stored":["a"],"known":["b"]})"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(AcknowledgedIds(R"({"stored":[]})"), std::vector<std::string>{});
    // A malformed answer gives no value at all, unlike the empty list above, which is a valid
    // answer acknowledging nothing. The cases are an empty body, a wrong outer type, text that
    // does not parse, a list that is a plain string, and an id that is a number.
    for (const char* bad : {"", "[]", "not json", R"({"stored":"a"})", R"({"known":[1]})"})
        EXPECT_FALSE(AcknowledgedIds(bad).has_value()) << bad;
}

TEST(EventStoreTest, StoresEachEventWithAFreshIdItsLegAndTypedParameters) {
    TempFolder folder("analytics");
    std::vector<std::string> ids;
    {
        EventStore store(folder.path());
        ASSERT_TRUE(store.persistent());
        ids.push_back(*store.Add(AnalyticsLeg::Engine, "song_result",
                                 AnalyticParams{{"score", std::int32_t{3405}}, {"revive_second", 1.5}, {"item_name", std::string("Greensleeves")}}));
        ids.push_back(*store.Add(AnalyticsLeg::Firebase, "free_gem", std::nullopt));
        ids.push_back(*store.Add(AnalyticsLeg::AppsFlyer, "af_open_session", AnalyticParams{{"af_count", std::string("1")}}));
    }
    // Read back through another connection, after the store is gone: it was committed.
    const std::vector<StoredEvent> stored = StoredIn(folder.path());
    ASSERT_EQ(stored.size(), 3u);
    // regex_match has to cover the whole text, so an id of 33 digits or a time without
    // milliseconds fails.
    const std::regex hex("[0-9a-f]{32}"), time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].id, ids[i]);
        EXPECT_TRUE(std::regex_match(stored[i].id, hex)) << stored[i].id;
        EXPECT_TRUE(std::regex_match(stored[i].time, time)) << stored[i].time;
    }
    // A set drops duplicates, so three entries left of three means that no id was repeated.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
    EXPECT_EQ(stored[0].leg, "engine");
    EXPECT_EQ(stored[1].leg, "firebase");
    EXPECT_EQ(stored[2].leg, "appsflyer");
    // Parameters are stored as text, so their kinds can only be checked after parsing: 3405 must
    // come back as an integer and 1.5 as a float.
    const json params = json::parse(stored[0].params);
    EXPECT_TRUE(params["score"].is_number_integer());
    EXPECT_TRUE(params["revive_second"].is_number_float());
    EXPECT_TRUE(params["item_name"].is_string());
    EXPECT_EQ(stored[1].params, "");  // no parameters, not an empty object

    // A second store on the same folder must take the file as its own: all three events counted
    // and nothing set aside.
    EventStore reopened(folder.path());
    EXPECT_EQ(reopened.Count(), 3);
    EXPECT_TRUE(reopened.setAsideFile().empty());
}

TEST(EventStoreTest, KeepsAtMostItsCapDroppingTheOldestAndSaysSoOnce) {
    TempFolder folder("analytics");
    for (const bool onDisk : {true, false}) {
        engine::LogCapture log;
        // An empty path selects the memory-only mode; the second argument is the cap.
        EventStore store(onDisk ? folder.path() : std::filesystem::path(), 5);
        ASSERT_EQ(store.persistent(), onDisk);
        // With a cap of 5, adding e5, e6 and e7 pushes out e0, e1 and e2. That makes three dropped
        // and leaves e3 to e7, oldest first.
        for (int i = 0; i < 8; ++i) store.Add(AnalyticsLeg::Engine, "e" + std::to_string(i), std::nullopt);
        EXPECT_EQ(store.Count(), 5) << onDisk;
        EXPECT_EQ(store.droppedForCap(), 3);
        EXPECT_EQ(log.count("the event store is full (5 events)"), 1);
        std::vector<std::string> names;
        if (onDisk)
            for (const StoredEvent& e : StoredIn(folder.path())) names.push_back(e.name);
        else
            for (const StoredEvent& e : store.memoryEvents()) names.push_back(e.name);
        EXPECT_EQ(names, (std::vector<std::string>{"e3", "e4", "e5", "e6", "e7"})) << onDisk;
    }
}

TEST(EventStoreTest, RefusesWhatTheBackEndWouldRefuseForEver) {
    engine::LogCapture log;
    EventStore store({});
    EXPECT_FALSE(store.Add(AnalyticsLeg::Engine, "", std::nullopt));
    // The longest name accepted is 100 characters: 101 is refused here and 100 passes on the next
    // line.
    EXPECT_FALSE(store.Add(AnalyticsLeg::Engine, std::string(101, 'n'), std::nullopt));
    EXPECT_TRUE(store.Add(AnalyticsLeg::Engine, std::string(100, 'n'), std::nullopt));
    // The name is fine here; 70 * 1024 = 71680 characters of parameter text are what gets the
    // event refused.
    EXPECT_FALSE(store.Add(AnalyticsLeg::Engine, "huge", AnalyticParams{{"blob", std::string(70 * 1024, 'x')}}));
    EXPECT_EQ(store.Count(), 1);
    // One error line for each of the three refusals and none for the accepted event.
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 3u);
}

TEST(EventStoreTest, ADamagedFileIsSetAsideAndANewStoreStarts) {
    TempFolder folder("analytics");
    const auto file = folder.path() / EventStore::kFileName;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens the file.
    std::ofstream(file) << "this is not a database, but it is the player's file";
    engine::LogCapture log;
    EventStore store(folder.path());
    ASSERT_TRUE(store.persistent());
    ASSERT_FALSE(store.setAsideFile().empty());
    std::ifstream aside(store.setAsideFile());
    // Comparing the content shows that the player's bytes were kept, not just that some file
    // exists under the new name.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "this is not a database, but it is the player's file");
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.count("was moved to"), 1);
    EXPECT_TRUE(store.Add(AnalyticsLeg::Engine, "after", std::nullopt));
    EXPECT_EQ(test::CountIn(folder.path()), 1);
}

TEST(EventStoreTest, AFolderThatCannotHoldTheFileKeepsEventsInMemory) {
    TempFolder folder("analytics");
    // Nothing can be created beneath a regular file, whatever rights the user running the test
    // has.
    const auto notAFolder = folder.path() / "plain-file";
    std::ofstream(notAFolder) << "x";
    engine::LogCapture log;
    EventStore store(notAFolder);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.count("kept in memory only"), 1);
    EXPECT_TRUE(store.Add(AnalyticsLeg::Engine, "kept", std::nullopt));
    EXPECT_TRUE(store.Add(AnalyticsLeg::Engine, "kept", std::nullopt));
    EXPECT_EQ(store.memoryEvents().size(), 2u);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);  // said once, not per event

    // A capture of its own, so the message from the store above is not counted here.
    engine::LogCapture quiet;
    EventStore none({});  // tests and tools: no folder, no file, no word
    EXPECT_FALSE(none.persistent());
    EXPECT_TRUE(quiet.lines().empty());
}

}  // namespace
}  // namespace rr
