// The ad layer's flows against the simulated network: what the callers hear, the analytics events
// in order with their parameters, and the counters after them.

#include "engine/prefs/PreferenceStore.h"
#include "game/data/PlayerData.h"
#include "game/services/AdsSystem.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "tests/game/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

// Plays whole ad requests against a simulated network whose fill rate and durations are set here,
// moving time on by hand between the steps. Requests go in through the ads service or straight to
// the helper. Their effects are read from the callbacks, the recorded events, the tracker's
// counters and the log. Answers are mostly gathered in lists, so a callback that runs twice fails
// a test just as one that never runs. The waits are chosen around the durations, such as 0.6 s for
// a load that takes 0.5 s.
const nlohmann::json kAlwaysFills = {{"fill_rate", 1.0}, {"fail_show_rate", 0.0}, {"load_seconds", 0.5},
                                     {"video_seconds", 5.0}, {"interstitial_seconds", 3.0}};
const nlohmann::json kNeverFills = {{"fill_rate", 0.0}, {"load_seconds", 0.5}};

// Keeps the names that begin with the prefix, in their order. Searching backwards from position 0
// can only match at the very start, so a prefix found later in a name does not count.
std::vector<std::string> Starting(const std::vector<std::string>& names, std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

class AdHelperTest : public test::AdsFixture {};

TEST_F(AdHelperTest, AWatchedVideoEarnsItsRewardThroughTheWholeEventSequence) {
    StartAds(kAlwaysFills);
    RunSeconds(0.6);  // the first video loads
    ASSERT_TRUE(Service<AdsSystem>().IsRewardAdsReady());
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Continue, [&](bool earned) { reported.push_back(earned); });
    // Two of the video's five seconds have passed, so no answer is due yet. The four seconds after
    // that carry it past its end.
    RunSeconds(2.0);
    EXPECT_TRUE(reported.empty()) << "the video plays on";
    RunSeconds(4.0);
    EXPECT_EQ(reported, std::vector<bool>{true});

    // The list is compared in full, so a missing, extra or reordered event fails. The show event
    // is expected twice, which the show counter below repeats.
    EXPECT_EQ(Starting(EventNames(), "VideoAds_"),
              (std::vector<std::string>{"VideoAds_Show_Ready", "VideoAds_Request", "VideoAds_Click", "VideoAds_Show",
                                        "VideoAds_Show", "VideoAds_End", "VideoAds_Finish"}));
    const auto finish = Events("VideoAds_Finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(test::ParamTexts(finish[0]),
              (std::vector<std::pair<std::string, std::string>>{{"reward", "Continue"}, {"ClickType", "RewardAds"}}));
    EXPECT_EQ(test::ParamTexts(Events("VideoAds_Click")[0]),
              (std::vector<std::pair<std::string, std::string>>{{"reward", "Continue"}}));
    EXPECT_EQ(Count(UserPropertiesTracker::VIDEOADS_CLICK), 1);
    EXPECT_EQ(Count(UserPropertiesTracker::VIDEOADS_SHOW), 2);  // opened and started
    EXPECT_EQ(Count(UserPropertiesTracker::VIDEOADS_FINISH), 1);
    EXPECT_TRUE(helper_->skipNextInterstitial);
    EXPECT_EQ(log_.count("Ads - on reward video watched IronSource"), 1);
    EXPECT_EQ(log_.count("ShowRewardVideo Success with Callback"), 1);
    ExpectKeyNeverLogged();
}

TEST_F(AdHelperTest, AVideoClosedBeforeItsRewardReportsFalseAndGrantsNothing) {
    StartAds(kAlwaysFills);
    RunSeconds(0.6);
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Custom, [&](bool earned) { reported.push_back(earned); });
    RunSeconds(1.0);
    // Closing has a meaning only while a video is on screen. One second into a five second video
    // it must still be showing.
    ASSERT_TRUE(Sdk().presenting().has_value());
    Sdk().PlayerClosed();
    // Far longer than the rest of the video would have taken, so a late reward or a second answer
    // would be caught.
    RunSeconds(10.0);
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_TRUE(Events("VideoAds_Finish").empty());
    EXPECT_EQ(Count(UserPropertiesTracker::VIDEOADS_FINISH), 0);
    EXPECT_FALSE(helper_->LoadingRewardVideo());
}

TEST_F(AdHelperTest, ASecondVideoAskedForWhileOneOpensIsIgnored) {
    StartAds(kAlwaysFills);
    RunSeconds(0.6);
    std::vector<bool> first, second;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool e) { first.push_back(e); });
    // The second caller hears nothing, not even false, so code that waits for an answer must not
    // ask while a video is opening.
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Continue, [&](bool e) { second.push_back(e); });
    RunSeconds(8.0);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());
    // Both calls get as far as the ready event, but only the first becomes a request to the
    // network.
    EXPECT_EQ(Events("VideoAds_Show_Ready").size(), 2u);
    EXPECT_EQ(Events("VideoAds_Request").size(), 1u);
    EXPECT_EQ(test::ParamTexts(Events("VideoAds_Finish")[0])[0].second, "Ruby") << "the first request's reward";
}

// A video that has not opened within 3 s fails; if it opens later after all, its caller hears
// nothing more.
TEST_F(AdHelperTest, AVideoThatDoesNotOpenInTimeFailsOnceEvenIfItOpensLater) {
    StartAds(kAlwaysFills);
    RunSeconds(0.6);
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool e) { reported.push_back(e); });
    Sdk().onApplicationPause(true);  // the network's answers are held back
    // The two waits stand on either side of the 3 s limit: nothing at 2.9 s, the failure by 3.1 s.
    RunSeconds(2.9);
    EXPECT_TRUE(reported.empty());
    RunSeconds(0.2);
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_EQ(Events("VideoAds_Request_Failed").size(), 1u);
    EXPECT_EQ(log_.count("Ads - Loading rewarded video time out True isOpen True callback set"), 1) << LogText();
    // The held answers now arrive, and ten seconds are enough for the five second video to open
    // and play out. The list must still hold the one false.
    Sdk().onApplicationPause(false);
    RunSeconds(10.0);
    EXPECT_EQ(reported, std::vector<bool>{false});
}

TEST_F(AdHelperTest, WithNoAdapterAnInterstitialFailsOnceThreeSecondsLaterAndNoVideoIsReady) {
    // The provider list is replaced before the helper is initialized, because that is when the
    // names are matched to adapters. This name matches none.
    MakeAds(kAlwaysFills).adsProviders = {"Elsewhere"};
    helper_->Initialize(kKey, tracker_);
    int failed = 0, shown = 0;
    helper_->ShowInterstitial([&] { ++shown; }, [&] { ++failed; }, ClickShowAdsType::IntertitialAds);
    EXPECT_EQ(log_.count("Ads - There is no interstitial provider"), 1);
    // The missing provider is logged at once, but the caller hears of the failure only after three
    // seconds. The 15 s run further down shows that it is not repeated.
    RunSeconds(2.9);
    EXPECT_EQ(failed, 0);
    RunSeconds(0.2);
    EXPECT_EQ(failed, 1);
    RunSeconds(15.0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(shown, 0);

    auto& messages = Add<OnScreenMessagePresenter>();
    EXPECT_FALSE(Service<AdsSystem>().IsRewardAdsReady());
    std::optional<bool> reported;
    // Unlike the interstitial, the video request is answered before the call returns: no time is
    // run before the check.
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool e) { reported = e; });
    EXPECT_EQ(reported, false);
    EXPECT_EQ(messages.VisibleMessages(), std::vector<std::string>{std::string(AdsSystem::kVideoNotAvailableMessage)});
}

TEST_F(AdHelperTest, AnAdapterNameNoAdapterHasIsLeftOut) {
    MakeAds(kAlwaysFills).adsProviders = {"Elsewhere", "IronSource"};
    helper_->Initialize(kKey, tracker_);
    engine_.RunFrame();
    EXPECT_EQ(log_.count("Ads - Ads provider Elsewhere won't be used"), 1);
    EXPECT_EQ(helper_->RewardVideoProviderCount(), 1);
    EXPECT_TRUE(helper_->IsAdsProviderInitialized("IronSource"));
    // A second call must not add the adapter again, which would make the count 2.
    helper_->Initialize(kKey, tracker_);  // once only
    EXPECT_EQ(helper_->RewardVideoProviderCount(), 1);
}

// The end of a level: below the setting no ad, from it on an interstitial shown and closed.
TEST_F(AdHelperTest, TheInterstitialIsDueFromTheThirdCompletedSongAndCompletesWhenClosed) {
    StartAds(kAlwaysFills);
    LoadGameSettings();
    // One second until the preload plus half a second to load makes 1.5 s, so an interstitial is
    // waiting by now. The events of that preload are then cleared to keep them out of the lists
    // below.
    RunSeconds(2.0);  // the interstitial preloaded a second after start
    ClearEvents();
    Service<PlayerData>().playerRecord.numberOfSongCompleted = 2;
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchInterstialAds([&](bool shown) { reported.push_back(shown); });
    // True here means that the caller may go on, not that an ad was seen: with 2 songs none is
    // due.
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_TRUE(EventNames().empty()) << "no ad asked for";

    reported.clear();
    Service<PlayerData>().playerRecord.numberOfSongCompleted = 3;
    Service<AdsSystem>().DoWatchInterstialAds([&](bool shown) { reported.push_back(shown); });
    // One second into the three second interstitial the caller is still waiting. Three more
    // seconds take it past the close, which is what brings the answer.
    RunSeconds(1.0);
    EXPECT_TRUE(reported.empty()) << "the interstitial shows";
    EXPECT_TRUE(Sdk().presenting().has_value());
    RunSeconds(3.0);
    EXPECT_EQ(reported, std::vector<bool>{true});
    std::vector<std::string> interstitialEvents = Starting(EventNames(), "FullAds_");
    // Whether the next preload finishes inside the wait is a matter of timing, so its event is
    // taken out before the order is compared.
    std::erase(interstitialEvents, "FullAds_Request_Success");  // the next one preloading
    EXPECT_EQ(interstitialEvents,
              (std::vector<std::string>{"FullAds_Show_Ready", "FullAds_Click", "FullAds_Request", "FullAds_Click",
                                        "FullAds_Show", "FullAds_Finish"}));
    EXPECT_EQ(test::ParamTexts(Events("FullAds_Finish")[0])[0].second, "Intertitial");
    EXPECT_EQ(Count(UserPropertiesTracker::FULLADS_CLICK), 2);
    EXPECT_EQ(Count(UserPropertiesTracker::FULLADS_SHOW), 1);
    EXPECT_EQ(Count(UserPropertiesTracker::FULLADS_FINISH), 1);
    RunSeconds(1.0);
    EXPECT_FALSE(Events("FullAds_Request_Success").empty()) << "the next one preloads after the close";
    ExpectKeyNeverLogged();
}

// Nothing fills: the request fails once when its load fails, and the loads and preloads that fail
// after it reach nobody.
TEST_F(AdHelperTest, AnInterstitialThatNeverLoadsFailsItsRequestOnce) {
    StartAds(kNeverFills);
    LoadGameSettings();
    RunSeconds(3.0);  // the preload's three loads have failed
    // Five songs are past the count from which an interstitial is due, so the request does go to
    // the ad layer.
    Service<PlayerData>().playerRecord.numberOfSongCompleted = 5;
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchInterstialAds([&](bool shown) { reported.push_back(shown); });
    RunSeconds(20.0);
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_EQ(Events("FullAds_Show_NotReady").size(), 1u);
    // Three failed loads come from the preload before the request and three more from the time
    // after it. Only one of them all leads to an answer for the caller.
    EXPECT_EQ(log_.count("Ads - IronSource interstitial not loaded, code: 509, description : No fill"), 6) << LogText();
    EXPECT_EQ(log_.count("ShowInterstitial Failed with Callback"), 1);
}

TEST_F(AdHelperTest, BannersShowOnlyWithTheBannerUnit) {
    // The same steps run without and then with the banner unit. Without it the request fails once
    // and leaves no event, count or banner.
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        StartAds(kAlwaysFills, active);
        int failed = 0;
        helper_->ShowBannerAds(PositionType::Bottom, AdsBannerPosition::BOTTOM, {}, [&] { ++failed; });
        RunSeconds(1.0);
        EXPECT_EQ(Sdk().isUnitStarted(SimAdNetwork::Unit::Banner), active);
        EXPECT_EQ(failed, active ? 0 : 1);
        EXPECT_EQ(Events("bannerads_show").size(), active ? 1u : 0u);
        EXPECT_EQ(Count(UserPropertiesTracker::BANNERADS_SHOW), active ? 1 : 0);
        // Has to stop the test on a mismatch, since the lines below read the banner's size through
        // the optional.
        ASSERT_EQ(Sdk().banner().has_value(), active);
        if (active) {
            EXPECT_EQ(Sdk().banner()->width, 350);
            EXPECT_EQ(Sdk().banner()->height, 100);
            helper_->HideBannerAds();
            EXPECT_FALSE(Sdk().banner().has_value());
        }
        // Each pass starts its own ad layer, so the old helper and tracker are destroyed and a
        // frame is run. The stored preferences and recorded events are wiped too, so the second
        // pass counts from zero.
        engine::Destroy(helper_->gameObject());
        engine::Destroy(tracker_->gameObject());
        engine_.RunFrame();
        engine_.prefs().DeleteAll();
        ClearEvents();
    }
}

}  // namespace
}  // namespace rr
