// The remote-configuration client against a stand-in back end on loopback: activation, the ETag
// and the cache file (inside its expiry it spares the request, also across a restart), throttling,
// answers that fault the fetch, the cache file's text, and how values read.

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/app/RemoteConfigClient.h"
#include "tests/game/app/ConfigServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

using namespace std::chrono_literals;
using Client = RemoteConfigClient;
using Status = Client::LastFetchStatus;
using Reason = Client::FetchFailureReason;
using Outcome = Client::FetchOutcome;

// Drives the client through whole fetches against a loopback server, with a clock that the tests
// move by hand. Each client from Make uses the same cache file in data_ unless a test starts over,
// so building a second one plays a restart of the game. The server's request count then tells a
// cached answer from a fetched one, and the values read after Activate tell which document is in
// force.
class RemoteConfigClientTest : public ::testing::Test {
protected:
    // The client's clock reads now_ at each call, so moving now_ also moves the time for clients
    // that already exist. The lambda holds this fixture, so a client must not outlive it. An empty
    // url means the fixture's own server.
    std::unique_ptr<Client> Make(std::string url = {}) {
        Client::Options options;
        options.server = *engine::net::ParseHttpUrl(url.empty() ? server_.url() : url);
        options.cacheFile = Client::CacheFileIn(data_.path());
        options.timeout = 300ms;
        options.now = [this] { return now_; };
        auto client = std::make_unique<Client>(std::move(options));
        client->SetDefaults({{"greeting", std::string("hello")}, {"count", std::int64_t{1}}});
        return client;
    }

    engine::LogCapture log_;
    test::TempFolder data_;
    test::ConfigServer server_;
    // A fixed start, so that expiry does not depend on the machine's clock: 500000 hours is about
    // 57 years after the clock's epoch.
    Client::Clock::time_point now_ = Client::Clock::time_point(std::chrono::hours(500000));
};

TEST_F(RemoteConfigClientTest, AFetchedDocumentIsInForceOnlyOnceActivated) {
    server_.Answer(200, R"({"greeting": "hi", "song_list": "[1, 2]"})", "\"e1\"");
    auto client = Make();
    EXPECT_EQ(client->Info().lastFetchStatus, Status::Pending);  // no fetch yet
    EXPECT_EQ(client->Fetch(1h), Outcome::Completed);
    EXPECT_EQ(client->Info().lastFetchStatus, Status::Success);
    EXPECT_EQ(client->Info().fetchTime, now_);
    EXPECT_EQ(client->GetString("greeting"), "hello");  // fetched, not yet active
    // The result tells whether something new came into force, hence true here and false when the
    // call is repeated below.
    EXPECT_TRUE(client->Activate());
    EXPECT_EQ(client->GetString("greeting"), "hi");
    EXPECT_EQ(client->GetString("song_list"), "[1, 2]");
    EXPECT_EQ(client->GetString("count"), "1");  // a default the document does not hold
    EXPECT_EQ(client->GetString("missing"), "");
    // The union of defaults and document, sorted: greeting is in both and is listed once.
    EXPECT_EQ(client->Keys(), (std::vector<std::string>{"count", "greeting", "song_list"}));
    EXPECT_FALSE(client->Activate());  // nothing new
}

TEST_F(RemoteConfigClientTest, ACacheInsideItsExpiryServesARestartWithoutARequest) {
    server_.Answer(200, R"({"greeting": "cached"})", "\"e1\"");
    // The client is gone at the end of this statement, so the next one can learn of the fetch from
    // the cache file but not from memory.
    Make()->Fetch(1h);
    ASSERT_EQ(server_.requests(), 1);
    // The server now holds a different document, so reading "cached" further down proves that this
    // one was not taken.
    server_.Answer(200, R"({"greeting": "newer"})", "\"e2\"");

    now_ += 59min;
    auto restarted = Make();  // a new run, the same data folder
    EXPECT_EQ(restarted->Fetch(1h), Outcome::Completed);
    EXPECT_EQ(server_.requests(), 1);
    EXPECT_EQ(restarted->Info().lastFetchStatus, Status::Success);
    // The time is that of the original fetch, not of the restart; otherwise each restart would
    // push the expiry further away.
    EXPECT_EQ(restarted->Info().fetchTime, now_ - 59min);
    restarted->Activate();
    EXPECT_EQ(restarted->GetString("greeting"), "cached");

    now_ += 2min;  // past the hour: asked again, with the cached ETag
    auto later = Make();
    EXPECT_EQ(later->Fetch(1h), Outcome::Completed);
    EXPECT_EQ(server_.requests(), 2);
    EXPECT_EQ(server_.lastIfNoneMatch(), "\"e1\"");
    later->Activate();
    EXPECT_EQ(later->GetString("greeting"), "newer");
}

TEST_F(RemoteConfigClientTest, ANotModifiedAnswerKeepsTheCachedDocumentAndRenewsItsTime) {
    server_.Answer(200, R"({"greeting": "same"})", "\"e1\"");
    Make()->Fetch(1h);
    now_ += 2h;
    auto client = Make();
    EXPECT_EQ(client->Fetch(1h), Outcome::Completed);  // the server answers 304 to the ETag
    EXPECT_EQ(server_.requests(), 2);
    EXPECT_EQ(client->Info().fetchTime, now_);
    client->Activate();
    EXPECT_EQ(client->GetString("greeting"), "same");
    // This is 2 h 30 min after the first fetch but 30 min after the 304. Had the 304 left the old
    // time in the file, the one-hour expiry would send a third request.
    now_ += 30min;  // the renewed time counts for the next start
    Make()->Fetch(1h);
    EXPECT_EQ(server_.requests(), 2);
}

TEST_F(RemoteConfigClientTest, AnswersThatFaultTheFetchLeaveTheDefaultsAndTheCache) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::chrono::milliseconds delay;
    };
    // The fault lies in the status, the text, the kind of a value or the time taken, and the
    // outcome must be the same for each. The 1500 ms delay is five times the client's timeout of
    // 300 ms.
    const std::vector<Case> cases = {
        {"a server error", 500, R"({"error": "x"})", 0ms},
        {"not JSON", 200, R"({"greeting": )", 0ms},
        {"not an object", 200, R"(["greeting"])", 0ms},
        {"a value that is no string", 200, R"({"greeting": 5})", 0ms},
        {"too deep", 200, std::string(100, '[') + std::string(100, ']'), 0ms},
        {"slower than the timeout", 200, R"({"greeting": "late"})", 1500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer(c.status, c.body);
        server_.Delay(c.delay);
        // The cases can share the data folder because a faulted fetch writes no cache file. One
        // left behind could serve the next client without a request and hide its fault.
        auto client = Make();
        EXPECT_EQ(client->Fetch(1h), Outcome::Faulted);
        EXPECT_EQ(client->Info().lastFetchStatus, Status::Failure);
        EXPECT_EQ(client->Info().lastFetchFailureReason, Reason::Error);
        EXPECT_FALSE(client->Activate());
        EXPECT_EQ(client->GetString("greeting"), "hello");
        EXPECT_FALSE(std::filesystem::exists(Client::CacheFileIn(data_.path())));
    }
    server_.Delay(0ms);
}

TEST_F(RemoteConfigClientTest, NoBackEndListeningFaultsTheFetch) {
    int port = 0;
    {
        test::ConfigServer gone;  // a port that was free a moment ago
        port = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
    }
    auto client = Make("http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(client->Fetch(1h), Outcome::Faulted);
    EXPECT_EQ(client->GetString("greeting"), "hello");
}

TEST_F(RemoteConfigClientTest, ATooManyRequestsAnswerHoldsFetchesOffUntilItsEnd) {
    // The last argument is the wait in seconds, which the client turns into throttledEndTime, 30 s
    // after now_.
    server_.Answer(429, R"({"error": "slow down"})", {}, "30");
    auto client = Make();
    EXPECT_EQ(client->Fetch(1h), Outcome::Completed);  // the fetch itself went well
    // Throttling shows in the status and the reason, not in the outcome; the refused call below
    // returns Completed as well.
    EXPECT_EQ(client->Info().lastFetchStatus, Status::Failure);
    EXPECT_EQ(client->Info().lastFetchFailureReason, Reason::Throttled);
    EXPECT_EQ(client->Info().throttledEndTime, now_ + 30s);
    now_ += 29s;
    EXPECT_EQ(client->Fetch(1h), Outcome::Completed);
    EXPECT_EQ(server_.requests(), 1);  // refused without asking
    // 29 s + 1 s lands exactly on the end time and the fetch goes out, so the end itself is no
    // longer part of the hold.
    now_ += 1s;
    server_.Answer(200, R"({"greeting": "back"})");
    EXPECT_EQ(client->Fetch(1h), Outcome::Completed);
    EXPECT_EQ(server_.requests(), 2);
    EXPECT_EQ(client->Info().lastFetchStatus, Status::Success);
}

TEST_F(RemoteConfigClientTest, ACacheFileThatCannotBeReadIsIgnored) {
    // Fetch times before 1970 or past what the clock holds in nanoseconds would overflow it.
    for (const char* text : {"not json", R"({"fetch_time_ms": "soon", "config": {}})",
                             R"({"fetch_time_ms": 1, "config": {"a": 1}})", R"({"fetch_time_ms": 1, "config": {}, "etag": 7})",
                             R"({"fetch_time_ms": 9223372036854775807, "config": {}})",
                             R"({"fetch_time_ms": 18446744073709551615, "config": {}})",
                             R"({"fetch_time_ms": -9223372036854775807, "config": {}})", "[1]"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before Make reads it. Truncating replaces whatever the previous round left there.
        std::ofstream(Client::CacheFileIn(data_.path()), std::ios::trunc) << text;
        server_.Answer(200, R"({"greeting": "fresh"})");
        const int before = server_.requests();
        auto client = Make();
        // The complaint comes while the client is being built, before any fetch. Clearing the log
        // afterwards lets the next round expect exactly one again.
        EXPECT_EQ(log_.count("RemoteConfig cache "), 1);
        log_.clear();
        EXPECT_EQ(client->Fetch(1h), Outcome::Completed);
        EXPECT_EQ(server_.requests(), before + 1);
        client->Activate();
        EXPECT_EQ(client->GetString("greeting"), "fresh");
    }
}

TEST(RemoteConfigCacheTextTest, ReadsBackAndHoldsOnlyFetchTimesTheClockCanHold) {
    // Quotes, an empty key, a non-ASCII letter and the odd 123 ms must all survive being written
    // and read back.
    const Client::CacheContents cache{{{"greeting", "hi \"there\""}, {"", "\u00e9"}}, "\"e1\"",
                                      Client::Clock::time_point(std::chrono::milliseconds(1798280400123))};
    EXPECT_EQ(Client::ParseCache(Client::CacheText(cache)), cache);

    // For a clock counting 64-bit nanoseconds this is 9223372036854 ms. The cast drops the
    // remainder, so one millisecond more no longer fits.
    const std::int64_t most = std::chrono::duration_cast<std::chrono::milliseconds>(Client::Clock::duration::max()).count();
    for (const auto& [millis, holds] : std::vector<std::pair<std::string, bool>>{
             {"0", true}, {std::to_string(most), true}, {std::to_string(most + 1), false}, {"-1", false}}) {
        SCOPED_TRACE(millis);
        const std::string text = R"({"fetch_time_ms": )" + millis + R"(, "config": {"a": "b"}})";
        if (holds)
            EXPECT_EQ(Client::ParseCache(text).fetchTime.time_since_epoch(), std::chrono::milliseconds(std::stoll(millis)));
        else
            EXPECT_THROW(Client::ParseCache(text), std::runtime_error);
    }
}

TEST(RemoteConfigValueTest, TextsReadAsTheKindAskedFor) {
    struct Case {
        const char* text;
        std::int64_t whole;
        double number;
        bool flag;
    };
    // A number must use up the whole text and fit its type, or it reads as 0. "12abc" fails both
    // ways, "1e3" is 1000 as a double but no integer, and twenty nines overflow an int64 yet round
    // to 1e20 as a double. As a flag "12" is false, although "1" is true.
    for (const Case& c : std::vector<Case>{{"12", 12, 12.0, false},      {"-3", -3, -3.0, false},
                                           {"2.5", 0, 2.5, false},       {"1e3", 0, 1000.0, false},
                                           {"1", 1, 1.0, true},          {"TRUE", 0, 0.0, true},
                                           {"yes", 0, 0.0, true},        {"off", 0, 0.0, false},
                                           {"", 0, 0.0, false},          {"12abc", 0, 0.0, false},
                                           {"1e999", 0, 0.0, false},     {"99999999999999999999", 0, 1e20, false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadRemoteConfigInt64(c.text), c.whole);
        EXPECT_EQ(ReadRemoteConfigDouble(c.text), c.number);
        EXPECT_EQ(ReadRemoteConfigBool(c.text), c.flag);
    }
    // A double is written in a short form without a trailing ".0", so a whole one looks like an
    // integer.
    EXPECT_EQ(RemoteConfigText(2.0), "2");
    EXPECT_EQ(RemoteConfigText(0.1), "0.1");
    EXPECT_EQ(RemoteConfigText(true), "true");
    EXPECT_EQ(RemoteConfigText(std::int64_t{-7}), "-7");
}

}  // namespace
}  // namespace rr
