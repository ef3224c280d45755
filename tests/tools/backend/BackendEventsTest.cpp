/*
 * Posts batches to /events and then reads the table back through the fixture's own connection, so
 * that both the answer and what was really stored are checked. An accepted batch is answered with
 * two lists, "stored" for new ids and "known" for ids that an earlier request had stored. The
 * tests cover the stored fields, refusal of a whole batch for one bad event, the size limits, and
 * ids sent repeatedly, in turn and from several threads at once. Each test calls Start() before it
 * posts or reads.
 */
#include "tests/tools/backend/BackendFixture.h"

#include "tools/backend/UtcTime.h"

#include <gmock/gmock.h>

#include <set>
#include <thread>

namespace rr::backend::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;
using Json = nlohmann::json;

using BackendEvents = BackendFixture;

// The third event carries two special cases: null params, and an unknown key "extra" that must not
// cause a refusal.
TEST_F(BackendEvents, StoresABatchAsSentWithItsTimeOfArrival) {
    Start();
    const std::string body = R"({"events": [
        {"id": "a-1", "leg": "engine", "name": "song_start", "time": "2026-12-26T10:00:00.123Z",
         "params": {"song_id": 2, "song_title": "Ode to Joy", "ratio": 0.5, "first": true}},
        {"id": "B_2", "leg": "firebase", "name": "user_property", "time": "2026-12-26T10:00:01Z",
         "params": {"name": "songs_played", "value": "3"}},
        {"id": "c3", "leg": "appsflyer", "name": "af_level_achieved", "time": "2026-12-26T10:00:02.5Z",
         "params": null, "extra": "ignored"}]})";
    const auto answer = PostEvents(body);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    // Json::array() is spelt out because a bare {} would not build an empty array.
    EXPECT_EQ(Json::parse(answer->body), Json({{"stored", {"a-1", "B_2", "c3"}}, {"known", Json::array()}}));

    const std::vector<StoredEvent> rows = Stored();
    // An ASSERT, because the lines below index rows 0 to 2 and must not run with fewer.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].event.leg, "engine");
    EXPECT_EQ(rows[0].event.name, "song_start");
    EXPECT_EQ(rows[0].event.time, "2026-12-26T10:00:00.123Z");
    // The params keep the client's order of keys.
    EXPECT_EQ(rows[0].event.params, R"({"song_id":2,"song_title":"Ode to Joy","ratio":0.5,"first":true})");
    EXPECT_EQ(rows[1].event.params, R"({"name":"songs_played","value":"3"})");
    EXPECT_EQ(rows[2].event.leg, "appsflyer");
    // JSON null is read back as no value at all, not as the text "null".
    EXPECT_EQ(rows[2].event.params, std::nullopt);
    // The arrival time is not part of the batch, so the test can check its form but not its value.
    for (const StoredEvent& row : rows) EXPECT_TRUE(IsUtcTimeText(row.received)) << row.received;
}

TEST_F(BackendEvents, AMalformedBatchIsRefusedWholeAndNothingOfItIsStored) {
    Start();
    std::string tooMany = R"({"events": [)";
    // The loop runs to 1000 inclusive, giving e0 to e1000: 1001 events, one over the limit. The
    // conditional puts a comma before each event but the first.
    for (int i = 0; i <= 1000; ++i) tooMany += (i ? ", " : "") + EventJson("e" + std::to_string(i));
    tooMany += "]}";
    const struct {
        const char* what;
        std::string body;
        const char* reason;
    } batches[] = {
        {"not JSON", "{\"events\": [", "not JSON"},
        {"empty body", "", "not JSON"},
        {"not an object", "[]", "\"events\" array"},
        {"no events", R"({"event": []})", "\"events\" array"},
        {"events not an array", R"({"events": {"id": "a"}})", "\"events\" array"},
        {"an event not an object", R"({"events": [)" + EventJson("good") + R"(, "bad"]})", "events[1]"},
        {"missing id", R"({"events": [{"leg": "engine", "name": "n", "time": "2026-12-26T10:00:00Z", "params": null}]})", "no \"id\""},
        {"id a number", R"({"events": [{"id": 7, "leg": "engine", "name": "n", "time": "2026-12-26T10:00:00Z", "params": null}]})", "events[0].id"},
        {"id empty", BatchJson({""}), "events[0].id"},
        {"id with a space", BatchJson({"good", "a b"}), "events[1].id"},
        {"id with a slash", BatchJson({"../x"}), "events[0].id"},
        {"id with a quote", BatchJson({"a'--"}), "events[0].id"},
        {"id too long", BatchJson({std::string(65, 'a')}), "events[0].id"},
        {"unknown leg", R"({"events": [)" + EventJson("a", "adjust") + "]}", "events[0].leg"},
        {"leg in capitals", R"({"events": [)" + EventJson("a", "Engine") + "]}", "events[0].leg"},
        {"params an array", R"({"events": [)" + EventJson("a", "engine", "[1]") + "]}", "events[0].params"},
        {"params a string", R"({"events": [)" + EventJson("a", "engine", "\"x\"") + "]}", "events[0].params"},
        {"params nested", R"({"events": [)" + EventJson("a", "engine", R"({"o": {"p": 1}})") + "]}", "events[0].params.o"},
        {"params missing", R"({"events": [{"id": "a", "leg": "engine", "name": "n", "time": "2026-12-26T10:00:00Z"}]})", "no \"params\""},
        {"name empty", R"({"events": [{"id": "a", "leg": "engine", "name": "", "time": "2026-12-26T10:00:00Z", "params": null}]})", "events[0].name"},
        {"name too long", R"({"events": [{"id": "a", "leg": "engine", "name": ")" + std::string(101, 'n') + R"(", "time": "2026-12-26T10:00:00Z", "params": null}]})", "events[0].name"},
        {"name with a newline", R"({"events": [{"id": "a", "leg": "engine", "name": "a\nb", "time": "2026-12-26T10:00:00Z", "params": null}]})", "events[0].name"},
        {"name with a C1 control", R"({"events": [{"id": "a", "leg": "engine", "name": "a\u0085b", "time": "2026-12-26T10:00:00Z", "params": null}]})", "events[0].name"},
        {"time not UTC", R"({"events": [{"id": "a", "leg": "engine", "name": "n", "time": "2026-12-26T10:00:00+01:00", "params": null}]})", "events[0].time"},
        {"time missing", R"({"events": [{"id": "a", "leg": "engine", "name": "n", "params": null}]})", "no \"time\""},
        {"1001 events", tooMany, "at most 1000"},
    };
    for (const auto& batch : batches) {
        SCOPED_TRACE(batch.what);
        const auto answer = PostEvents(batch.body);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_THAT(Json::parse(answer->body).at("error").get<std::string>(), ::testing::HasSubstr(batch.reason));
    }
    // Checked once after all the batches: a single event kept from any of them, such as "good",
    // would show here.
    EXPECT_THAT(StoredIds(), IsEmpty());
}

TEST_F(BackendEvents, ABatchAtTheLimitsIsTaken) {
    Start();
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back("e" + std::to_string(i));
    // Replacing the last id keeps the count at 1000 and adds an id of 64 characters, one less than
    // the length refused in the test above.
    ids.back() = std::string(64, 'z');
    const auto answer = PostEvents(BatchJson(ids));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(Stored().size(), 1000u);
    // A name of 100 characters counts characters, not bytes.
    const std::string name(100, 'n');
    // The first character takes two bytes in UTF-8, so this name has 100 characters but 101 bytes.
    // A limit counted in bytes would refuse it.
    const std::string wide = "\xC3\xA9" + std::string(99, 'n');  // "é" and 99 more
    for (const std::string& n : {name, wide}) {
        // The id is built from the byte length, "n100" and then "n101", so the two events do not
        // share an id.
        const auto one = PostEvents(R"({"events": [{"id": "n)" + std::to_string(n.size()) + R"(", "leg": "engine", "name": ")" + n +
                                    R"(", "time": "2026-12-26T10:00:00Z", "params": null}]})");
        ASSERT_TRUE(one);
        EXPECT_EQ(one->status, 200) << one->body;
    }
}

// The parameter alone is 1,048,576 bytes, and the JSON around it takes the body past 1 MiB. The
// event is otherwise valid, so only its size can be the reason for the refusal.
TEST_F(BackendEvents, ABodyOverTheLimitIsAnswered413AndNothingIsStored) {
    Start();
    // A whole batch, well-formed but for its size: one event with a long parameter.
    const std::string body = R"({"events": [)" +
                             EventJson("big", "engine", R"({"text": ")" + std::string(1024 * 1024, 'x') + R"("})") + "]}";
    const auto answer = PostEvents(body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 413);
    EXPECT_THAT(StoredIds(), IsEmpty());
}

TEST_F(BackendEvents, AnIdIsStoredOnceWithinABatchAndAcrossBatches) {
    Start();
    // The second "a" appears in neither list again: a repeat within one batch is reported once, as
    // stored.
    const auto first = PostEvents(BatchJson({"a", "b", "a"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(Json::parse(first->body), Json({{"stored", {"a", "b"}}, {"known", Json::array()}}));
    // Here "b" and "a" are known from the first batch and are listed in the order sent. "c" is new
    // and comes twice, yet it counts as stored and not also as known.
    const auto second = PostEvents(BatchJson({"b", "c", "a", "c"}));
    ASSERT_TRUE(second);
    EXPECT_EQ(Json::parse(second->body), Json({{"stored", {"c"}}, {"known", {"b", "a"}}}));
    EXPECT_THAT(StoredIds(), ElementsAre("a", "b", "c"));
}

TEST_F(BackendEvents, OverlappingBatchesFromSeveralThreadsStoreEachIdOnce) {
    Start();
    constexpr int kThreads = 8;
    constexpr int kBatches = 10;
    constexpr int kIdsPerBatch = 20;
    // Thread t's batch b holds ids (t + b) * 10 .. + 20: each id is in several threads' batches.
    std::vector<std::vector<std::string>> storedBy(kThreads);
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. Each
        // thread writes only to its own elements of storedBy and failures, which are not resized
        // meanwhile, so no lock is needed. The main thread reads them after the joins.
        threads.emplace_back([&, t] {
            httplib::Client client = Client();
            for (int b = 0; b < kBatches; ++b) {
                std::vector<std::string> ids;
                for (int i = 0; i < kIdsPerBatch; ++i) ids.push_back("id" + std::to_string((t + b) * 10 + i));
                const auto answer = client.Post("/events", BatchJson(ids), "application/json");
                if (!answer || answer->status != 200) {
                    failures[t] = answer ? answer->body : httplib::to_string(answer.error());
                    return;
                }
                const Json json = Json::parse(answer->body);
                std::set<std::string> answered;
                for (const auto& id : json["stored"]) {
                    answered.insert(id.get<std::string>());
                    storedBy[t].push_back(id.get<std::string>());
                }
                for (const auto& id : json["known"]) answered.insert(id.get<std::string>());
                // Stored and known together must name exactly the ids sent. An id missing from
                // both would leave a client unsure whether to send it again.
                if (answered != std::set<std::string>(ids.begin(), ids.end())) failures[t] = "an answer left out ids";
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");

    // Batch starts run from 0 to (7 + 9) * 10 = 160, so the ids are id0 to id179: 180 distinct ids
    // out of 8 * 10 * 20 = 1600 sent.
    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int b = 0; b < kBatches; ++b)
            for (int i = 0; i < kIdsPerBatch; ++i) expected.insert("id" + std::to_string((t + b) * 10 + i));
    const std::vector<std::string> stored = StoredIds();
    // The sizes are compared before the sets because a set would hide an id that was stored twice.
    EXPECT_EQ(stored.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), expected);
    // Every id was answered "stored" to exactly one request.
    std::vector<std::string> allStored;
    // Duplicates are kept in this list, so an id that two requests both claimed to have stored
    // makes it differ from the table.
    for (const auto& ids : storedBy) allStored.insert(allStored.end(), ids.begin(), ids.end());
    EXPECT_THAT(allStored, UnorderedElementsAreArray(stored));
}

}  // namespace
}  // namespace rr::backend::test
