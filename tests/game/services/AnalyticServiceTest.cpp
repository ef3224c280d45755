// Analytics dispatch: the log line, the routing of each module, and the switch that drops all.

#include "game/services/AnalyticService.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::DataFixture;

// Checks the path of an analytics event from its module to the back ends that receive it. The
// first two tests call the plain functions that choose the receivers and turn values into text.
// The others send events through the service and compare two separate traces, the log line and the
// events held by the local recorder, while switching modules, flags and the engine back end. A
// recorder is in place from the start and gives way when another back end is set.
TEST(AnalyticModuleTest, EachModuleReachesItsBackEnds) {
    using M = ANALYTIC_MODULE;
    struct Case {
        M module;
        AnalyticReceivers to;  // engine analytics, Firebase, AppsFlyer
    } cases[] = {
        {M::ALL, {true, true, true}},
        {M::OSTREL, {true, false, false}},
        {M::FIREBASE, {false, true, false}},
        {M::APPSFLYER, {false, false, true}},
        {M::FACEBOOK, {true, true, true}},
        {M::OSTREL_FIREBASE, {true, true, false}},
        {M::OSTREL_APPFLYER, {true, false, true}},
        {M::OSTREL_FACEBOOK, {true, false, false}},
        {M::OSTREL_FIREBASE_APPSFLYER, {true, true, true}},
        {M::OSTREL_APPFLYER_FACEBOOK, {true, false, true}},
        {M::OSTREL_FACEBOOK_FIREBASE, {true, true, false}},
        {M::ALL_EXCLUDE_APPSFLYER, {true, true, false}},
        {static_cast<M>(42), {true, true, true}},  // unknown values count as ALL
    };
    // The module's number goes with a failure, since all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(ReceiversOf(c.module), c.to) << static_cast<int>(c.module);
}

TEST(AnalyticParamsTest, ValuesAsText) {
    EXPECT_EQ(ToText(AnalyticValue(std::int32_t{-3})), "-3");
    // 2 to the 40th does not fit in 32 bits, so a value narrowed on the way to text would show
    // here.
    EXPECT_EQ(ToText(AnalyticValue(std::int64_t{1} << 40)), "1099511627776");
    EXPECT_EQ(ToText(AnalyticValue(2.5f)), "2.5");
    EXPECT_EQ(ToText(AnalyticValue(0.1f)), "0.1");  // the float's shortest text, not 0.100000001
    EXPECT_EQ(ToText(AnalyticValue(true)), "True");
    EXPECT_EQ(ToText(AnalyticValue(std::string("gem"))), "gem");
}

class AnalyticServiceTest : public DataFixture {};

TEST_F(AnalyticServiceTest, LogsTheEventWithItsParametersInOrderAndRecordsIt) {
    AnalyticService& analytics = Service<AnalyticService>();
    analytics.LogEvent("unlock-song x", AnalyticParams{{"item_id", std::string("Song-3")}, {"value", std::int32_t{2}}},
                       ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    // The whole text is matched, so the order of the parameters counts: the header line first,
    // then one line for each parameter as it was passed.
    EXPECT_EQ(log_.count(" ..... Analytics Event: unlock-song x \n[item_id] = Song-3\n[value] = 2\n"), 1);
    const auto events = Events("unlock-song x");  // the engine's analytics gets the name unchanged
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(test::ParamTexts(events[0]), (std::vector<std::pair<std::string, std::string>>{{"item_id", "Song-3"}, {"value", "2"}}));

    // Without parameters only the header line is logged, and the recorded event holds no parameter
    // list at all, which is not the same as an empty one.
    analytics.LogEvent("bare", std::nullopt, ANALYTIC_MODULE::OSTREL);
    EXPECT_EQ(log_.count(" ..... Analytics Event: bare \n"), 1);
    ASSERT_EQ(Events("bare").size(), 1u);
    EXPECT_FALSE(Events("bare")[0].parameters.has_value());
}

// Neither module has the engine analytics among its receivers, so the recorder stays empty while
// the log line is written regardless of the route.
TEST_F(AnalyticServiceTest, ModulesWithoutTheEngineAnalyticsAreNotRecordedHere) {
    AnalyticService& analytics = Service<AnalyticService>();
    analytics.LogEvent("to_firebase", std::nullopt, ANALYTIC_MODULE::FIREBASE);
    analytics.LogEvent("to_appsflyer", std::nullopt, ANALYTIC_MODULE::APPSFLYER);
    EXPECT_TRUE(Events("to_firebase").empty());
    EXPECT_TRUE(Events("to_appsflyer").empty());
    EXPECT_EQ(log_.count("Analytics Event: to_firebase"), 1);  // still logged
}

TEST_F(AnalyticServiceTest, SwitchesOffLogAndEventsOrLogOnly) {
    AnalyticService& analytics = Service<AnalyticService>();
    analytics.isEnableAnalytics = false;
    analytics.LogEvent("dropped", std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_EQ(log_.count("dropped"), 0);
    EXPECT_TRUE(Events("dropped").empty());

    // Analytics must be on again before the log switch is tried, or "quiet" would be dropped by
    // the first switch and the recorder would miss it.
    analytics.isEnableAnalytics = true;
    analytics.isShowDebugLog = false;
    analytics.LogEvent("quiet", std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_EQ(log_.count("quiet"), 0);
    EXPECT_EQ(Events("quiet").size(), 1u);
}

TEST_F(AnalyticServiceTest, AnotherEngineAnalyticsBackEndTakesTheEventsInPlaceOfTheRecorder) {
    struct Counting final : IAnalyticsBackend {
        std::vector<std::string> names;
        // The name is copied into a string because the view need not outlive the call.
        void CustomEvent(std::string_view name, const std::optional<AnalyticParams>&) override {
            names.emplace_back(name);
        }
    };
    AnalyticService& analytics = Service<AnalyticService>();
    // Goes to the recorder that is about to be replaced. It must turn up neither in the new back
    // end's names nor in the fresh recorder made later.
    analytics.LogEvent("before", std::nullopt, ANALYTIC_MODULE::ALL);
    auto counting = std::make_shared<Counting>();
    analytics.SetEngineAnalytics(counting);
    // There is no local recorder while another back end is set, so code that reads it must expect
    // null.
    EXPECT_EQ(analytics.localAnalytics(), nullptr);
    analytics.LogEvent("song_end", std::nullopt, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    analytics.LogEvent("to_firebase", std::nullopt, ANALYTIC_MODULE::FIREBASE);  // not this leg
    EXPECT_EQ(counting->names, std::vector<std::string>{"song_end"});
    EXPECT_EQ(log_.count("Analytics Event: song_end"), 1);  // the log line does not depend on it

    analytics.SetEngineAnalytics(nullptr);  // a fresh recorder
    ASSERT_NE(analytics.localAnalytics(), nullptr);
    EXPECT_TRUE(analytics.localAnalytics()->events().empty());
    analytics.LogEvent("after", std::nullopt, ANALYTIC_MODULE::OSTREL);
    EXPECT_EQ(Events("after").size(), 1u);
    // The test still holds the replaced back end, which lets it see that "after" did not reach it.
    EXPECT_EQ(counting->names.size(), 1u);
}

}  // namespace
}  // namespace rr
