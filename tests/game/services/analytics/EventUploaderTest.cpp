// The analytics upload against a small back end on loopback: what it deletes, how it retries, what
// it does with a batch the back end refuses, and events stored while it runs.

#include "engine/core/Log.h"
#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/EventUploader.h"
#include "tests/game/services/analytics/AnalyticsTestSupport.h"
#include "tests/game/services/analytics/FakeEventBackend.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace rr {
namespace {

using test::CountIn;
using test::Eventually;
using test::FakeEventBackend;
using test::TempFolder;

EventUploaderOptions Quick() {
    EventUploaderOptions options;
    options.firstRetry = std::chrono::milliseconds(5);
    options.maxRetry = std::chrono::milliseconds(40);
    options.requestTimeout = std::chrono::milliseconds(2000);
    return options;
}

class EventUploaderTest : public ::testing::Test {
protected:
    std::string Add(std::string name, std::optional<AnalyticParams> params = std::nullopt) {
        const std::optional<std::string> id = store_.Add(AnalyticsLeg::Engine, name, params);
        if (uploader_) uploader_->Wake();
        ids_.insert(*id);
        return *id;
    }
    void StartUploader(const std::string& url, EventUploaderOptions options = Quick()) {
        uploader_ = std::make_unique<EventUploader>(store_.file(), options);
        ASSERT_TRUE(uploader_->Start(url));
    }
    std::set<std::string> IdsIn(const FakeEventBackend& backend) {
        std::set<std::string> out;
        for (const auto& [id, row] : backend.table()) out.insert(id);
        return out;
    }
    bool StoreEmpty() { return CountIn(folder_.path()) == 0; }

    engine::LogCapture log_;
    TempFolder folder_{"upload"};
    EventStore store_{folder_.path()};
    std::set<std::string> ids_;
    std::unique_ptr<EventUploader> uploader_;  // last: stopped before the rest goes
};

TEST_F(EventUploaderTest, SendsWhatWasStoredBeforeAndAfterItStartedAndEmptiesTheStore) {
    FakeEventBackend backend;
    Add("song_start", AnalyticParams{{"song_id", std::int32_t{2}}, {"song_title", std::string("Ode to Joy")}});
    Add("bare");
    StartUploader(backend.url());
    ASSERT_TRUE(Eventually([&] { return StoreEmpty(); }));
    Add("later", AnalyticParams{{"ok", true}});  // wakes the sleeping uploader
    ASSERT_TRUE(Eventually([&] { return StoreEmpty() && backend.table().size() == 3; })) << backend.table().size();
    EXPECT_EQ(IdsIn(backend), ids_);
    const auto table = backend.table();
    const auto& first = table.begin()->second;
    EXPECT_EQ(first.leg, "engine");
    for (const auto& [id, row] : table) {
        EXPECT_EQ(row.copies, 1) << row.name;
        if (row.name == "song_start") {
            EXPECT_EQ(row.params, nlohmann::json::parse(R"({"song_id":2,"song_title":"Ode to Joy"})"));
        }
        if (row.name == "bare") {
            EXPECT_TRUE(row.params.is_null());
        }
    }
    // Counted by the upload's thread just after its delete.
    EXPECT_TRUE(Eventually([&] { return uploader_->acknowledged() == 3; })) << uploader_->acknowledged();
}

TEST_F(EventUploaderTest, KeepsWhatTheAnswerDoesNotAcknowledge) {
    FakeEventBackend backend;
    backend.LeaveOutOfAnswer([](const std::string& name) { return name.rfind("unacked", 0) == 0; });
    Add("acked_1");
    const std::string kept = Add("unacked_1");
    Add("acked_2");
    StartUploader(backend.url());
    // The acknowledged two go; the other stays and is sent again (the answer keeps leaving it out).
    ASSERT_TRUE(Eventually([&] { return CountIn(folder_.path()) == 1 && uploader_->failures() >= 2; }));
    const auto left = test::StoredIn(folder_.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, kept);
    EXPECT_GE(backend.table().at(kept).copies, 2);
}

TEST_F(EventUploaderTest, SendsInBatchesOfTheLimit) {
    FakeEventBackend backend;
    for (int i = 0; i < 10; ++i) Add("e" + std::to_string(i));
    EventUploaderOptions options = Quick();
    options.maxBatchEvents = 3;
    StartUploader(backend.url(), options);
    ASSERT_TRUE(Eventually([&] { return StoreEmpty(); }));
    EXPECT_EQ(IdsIn(backend), ids_);
    EXPECT_EQ(backend.largestBatch(), 3u);
    EXPECT_EQ(backend.requests(), 4);
}

TEST_F(EventUploaderTest, RetriesAfterServerErrorsTooManyRequestsAndAServerThatIsNotTheBackEnd) {
    // A 404 says the address is not our back end (a wrong --backend): the events wait, none is dropped.
    for (const int status : {503, 500, 429, 404}) {
        FakeEventBackend backend;
        backend.FailNext(3, status);
        Add("retried_" + std::to_string(status));
        StartUploader(backend.url());
        ASSERT_TRUE(Eventually([&] { return StoreEmpty(); })) << status;
        EXPECT_EQ(uploader_->failures(), 3) << status;
        EXPECT_EQ(backend.requests(), 4) << status;
        EXPECT_EQ(log_.count("retrying with back-off"), 1);  // one line for the streak
        // Said by the upload's thread just after it deleted what was sent.
        EXPECT_TRUE(Eventually([&] { return log_.count("works again") == 1; })) << status;
        uploader_.reset();
        log_.clear();
    }
    EXPECT_EQ(ids_.size(), 4u);
}

TEST_F(EventUploaderTest, RetriesWhileNoBackEndListensAndSendsOnceOneDoes) {
    int port = 0;
    {
        FakeEventBackend gone;  // a port that was free a moment ago
        port = gone.port();
    }
    Add("waiting");
    StartUploader("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(Eventually([&] { return uploader_->failures() >= 2; }));
    EXPECT_EQ(CountIn(folder_.path()), 1);
    FakeEventBackend backend(port);
    ASSERT_EQ(backend.port(), port) << "the port was taken in between";
    ASSERT_TRUE(Eventually([&] { return StoreEmpty(); }));
    EXPECT_EQ(IdsIn(backend), ids_);
}

TEST_F(EventUploaderTest, ARefusedEventIsDroppedAloneAndTheRestOfItsBatchGoes) {
    FakeEventBackend backend;
    backend.RefuseBatchesWith("bad");
    for (int i = 0; i < 6; ++i) Add("good_" + std::to_string(i));
    const std::string bad = store_.Add(AnalyticsLeg::Engine, "bad", std::nullopt).value();
    for (int i = 6; i < 12; ++i) Add("good_" + std::to_string(i));
    StartUploader(backend.url());
    ASSERT_TRUE(Eventually([&] { return StoreEmpty(); }));
    EXPECT_EQ(IdsIn(backend), ids_);  // every good one, and not the bad one
    EXPECT_TRUE(Eventually([&] { return uploader_->refused() == 1; })) << uploader_->refused();
    EXPECT_EQ(log_.count("refused the event bad (" + bad), 1);
    EXPECT_EQ(uploader_->failures(), 0);  // refusals are not retried with back-off
}

TEST_F(EventUploaderTest, StopsAtOnceWhileBackingOffAndCanBeStoppedTwice) {
    Add("never_sent");
    EventUploaderOptions options = Quick();
    options.firstRetry = options.maxRetry = std::chrono::hours(1);
    StartUploader("http://127.0.0.1:1", options);  // nothing listens there
    ASSERT_TRUE(Eventually([&] { return uploader_->failures() == 1; }));
    uploader_->Stop();  // would wait an hour if the back-off did not hear it
    EXPECT_FALSE(uploader_->running());
    uploader_->Stop();
    EXPECT_EQ(CountIn(folder_.path()), 1);  // kept for the next run
}

TEST_F(EventUploaderTest, ABadAddressIsRefusedAtStart) {
    EventUploader uploader(store_.file());
    EXPECT_FALSE(uploader.Start("ftp://example"));
    EXPECT_FALSE(uploader.running());
    EXPECT_EQ(log_.count("not usable"), 1);
}

TEST_F(EventUploaderTest, EventsStoredWhileItUploadsArriveExactlyOnce) {
    // The main thread stores while the upload thread reads and deletes through its own
    // connection; small batches make them meet often.
    FakeEventBackend backend;
    EventUploaderOptions options = Quick();
    options.maxBatchEvents = 7;
    StartUploader(backend.url(), options);
    for (int i = 0; i < 400; ++i) Add("stress_" + std::to_string(i), AnalyticParams{{"i", std::int32_t{i}}});
    ASSERT_TRUE(Eventually([&] { return StoreEmpty() && backend.table().size() == ids_.size(); }));
    EXPECT_EQ(IdsIn(backend), ids_);
    for (const auto& [id, row] : backend.table()) EXPECT_EQ(row.copies, 1) << row.name;
}

}  // namespace
}  // namespace rr
