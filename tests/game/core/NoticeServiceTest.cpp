// Notices reach their listeners in order; with none, the developer log has them.

#include "engine/core/Log.h"
#include "game/core/NoticeService.h"
#include "game/core/OwnedConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

TEST(NoticeServiceTest, ListenersHearEachNoticeAndTheLogOnlyTheUnheardOnes) {
    engine::LogCapture log;
    std::vector<std::string> heard;
    {
        // Both connections end with this block, which is what leaves the second notice below
        // without a listener.
        OwnedConnection first, second;
        first = NoticeService::OnNotice.AddListener([&](const std::string& t) { heard.push_back("1:" + t); });
        second = NoticeService::OnNotice.AddListener([&](const std::string& t) { heard.push_back("2:" + t); });
        NoticeService::Show("hello");
        // Listeners are called in the order they were added, and a notice that was heard stays out
        // of the log.
        EXPECT_EQ(heard, (std::vector<std::string>{"1:hello", "2:hello"}));
        EXPECT_EQ(log.count("hello"), 0);
    }
    NoticeService::Show("nobody there");
    // Still the two entries from the first notice: the ended connections no longer call the
    // lambdas.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(log.count("Notice with no screen to show it: nobody there"), 1);
}

}  // namespace
}  // namespace rr
