// The download routine against the local back end: a cached URL comes from memory with progress 1
// at once; a stalled body fails after secondTimeout x 10 checks and is tried maxRetry more times;
// an error status is retried too; an empty URL delivers none at once.

#include "game/resources/DownloadFileUtil.h"
#include "tests/game/resources/ResourceFixture.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

using ::testing::HasSubstr;

class DownloadFileUtilTest : public ResourceFixture {};

TEST_F(DownloadFileUtilTest, ACachedUrlComesFromMemoryWithProgressOneAtOnce) {
    ServeFile("a.png", Png(4, 4));
    StartBackend();
    DownloadFileUtil& util = *DownloadFileUtil::Instance();
    DownloadFileUtil::Request first;
    bool delivered = false;
    util.OnDownloadFile(Url("a.png"), [&](DownloadFileUtil::Request r) { first = r, delivered = true; });
    ASSERT_TRUE(RunUntil([&] { return delivered; }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes(), Png(4, 4));

    DownloadFileUtil::Request second;
    std::vector<float> progress;
    util.OnDownloadFile(Url("a.png"), [&](DownloadFileUtil::Request r) { second = r; },
                        [&](float p) { progress.push_back(p); });
    // No frame has run: the answer came from the cache within the call.
    EXPECT_EQ(second, first);
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(util.requestsSent(), 1);
    EXPECT_EQ(fileRequests_, 1);
}

TEST_F(DownloadFileUtilTest, AStalledDownloadFailsAfterItsChecksAndIsRetried) {
    ServeFile("big.png", std::string(5000, 'x'));
    backend::FaultOptions faults;
    faults.stallAfterBytes = 100;
    StartBackend(faults);
    DownloadFileUtil& util = *DownloadFileUtil::Instance();
    bool delivered = false;
    DownloadFileUtil::Request result = std::make_shared<ResourceRequest>("placeholder");
    float lastProgress = -1.0f;
    // 2 s: more than 20 checks in a row without progress is a stall.
    util.OnDownloadFile(Url("big.png"), [&](DownloadFileUtil::Request r) { result = r, delivered = true; },
                        [&](float p) { lastProgress = p; }, 2.0f, true, 2);
    ASSERT_TRUE(RunUntil([&] { return delivered; }));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(util.requestsSent(), 3);
    server_.reset();  // the server logs a stalled answer once it ends
    EXPECT_EQ(fileRequests_.load(), 3);
    EXPECT_FLOAT_EQ(lastProgress, 100.0f / 5000.0f);
    EXPECT_EQ(log_.count("failed (try 1 of 3): stalled: no progress in 21 checks"), 1);
    EXPECT_EQ(log_.count("failed (try 2 of 3): stalled"), 1);
    EXPECT_THAT(log_.texts(engine::LogLevel::Error), ::testing::Contains(HasSubstr("failed after 3 tries: stalled")));
    EXPECT_EQ(ResourceLoaderManager::Instance().stats().requests, 0u);
}

TEST_F(DownloadFileUtilTest, FailedAndEmptyRequestsDeliverNone) {
    StartBackend();
    DownloadFileUtil& util = *DownloadFileUtil::Instance();
    int calls = 0;
    DownloadFileUtil::Request result = std::make_shared<ResourceRequest>("placeholder");
    util.OnDownloadFile("", [&](DownloadFileUtil::Request r) { result = r, ++calls; });
    EXPECT_EQ(calls, 1);  // at once, with no frame
    EXPECT_EQ(result, nullptr);

    result = std::make_shared<ResourceRequest>("placeholder");
    util.OnDownloadFile(Url("none.png"), [&](DownloadFileUtil::Request r) { result = r, ++calls; }, {}, -4.0f, true, 1);
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(fileRequests_.load(), 2);
    EXPECT_EQ(log_.count("HTTP 404"), 2);
}

}  // namespace
}  // namespace rr::test
