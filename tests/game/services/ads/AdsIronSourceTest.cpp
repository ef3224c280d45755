// The IronSource adapter over the simulated SDK on its own: its start, the interstitial loads and
// their retries, and what it raises.

#include "game/services/ads/AdsIronSource.h"
#include "tests/game/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

// Drives an AdsIronSource adapter directly over a SimAdNetwork component, with no AdHelper in
// between. Start parses the settings, configures the network, builds the adapter, hooks recorders
// onto its events and then runs its start coroutine on the network component. Those events land in
// raised_ as plain words in the order they fire. The tests let seconds pass and compare that list
// with the adapter's own flags and the network's state.
class AdsIronSourceTest : public test::AdsFixture {
protected:
    /// An adapter over a network of `settings` on a host object, its start routine running there.
    AdsIronSource& Start(const nlohmann::json& settings, bool bannerActive = true, const std::string& key = kKey) {
        std::vector<std::string> errors;
        sdk_ = &Add<SimAdNetwork>();
        sdk_->Configure(SimAdSettings::Parse(settings, errors));
        adapter_ = std::make_unique<AdsIronSource>(*sdk_, bannerActive);
        // The recorders must be attached before the coroutine starts: "initialized" is already in
        // raised_ when Start returns, with no frame run in between, so a later listener would miss
        // it.
        adapter_->OnInitialized.AddListener([this] { raised_.push_back("initialized"); });
        adapter_->OnInterstitialRequestFailed.AddListener([this] { raised_.push_back("request failed"); });
        adapter_->OnInterstitialRequestSuccess.AddListener([this] { raised_.push_back("request success"); });
        adapter_->OnInterstitialClicked.AddListener([this] { raised_.push_back("clicked"); });
        adapter_->OnBannerAdLoaded.AddListener([this] { raised_.push_back("banner loaded"); });
        adapter_->OnBannerAdLoadFailed.AddListener([this] { raised_.push_back("banner failed"); });
        sdk_->StartCoroutine(adapter_->Initialize(key, nullptr));
        return *adapter_;
    }

    SimAdNetwork* sdk_ = nullptr;
    // Replaced by each call to Start, so a reference returned by an earlier call must not be used
    // after a later one.
    std::unique_ptr<AdsIronSource> adapter_;
    std::vector<std::string> raised_;
};

TEST_F(AdsIronSourceTest, StartsItsUnitsReportsOnceAndPreloadsAnInterstitialASecondLater) {
    AdsIronSource& adapter = Start({{"fill_rate", 1.0}});
    EXPECT_EQ(raised_, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(adapter.IsInterstitialReady());
    EXPECT_TRUE(adapter.IsRewardVideoReady());
    EXPECT_EQ(sdk_->userId(), sdk_->getAdvertiserId());
    EXPECT_TRUE(sdk_->clientSideCallbacks());
    // The preload begins about a second after the start: at 0.9 s nothing is being requested, and
    // at 0.9 + 0.7 = 1.6 s the load has already succeeded.
    RunSeconds(0.9);
    EXPECT_FALSE(adapter.requestingInterstitial);
    RunSeconds(0.7);
    EXPECT_EQ(raised_, (std::vector<std::string>{"initialized", "request success"}));
    EXPECT_TRUE(sdk_->isInterstitialReady());
    EXPECT_EQ(log_.count("Ads - Initializing IronSource:"), 1);
    EXPECT_EQ(log_.count("Ads - IronSource Advertiser Id : " + sdk_->getAdvertiserId()), 1);
    ExpectKeyNeverLogged();
}

TEST_F(AdsIronSourceTest, AnEmptyKeyLeavesTheAdapterNotInitialisedButStillReporting) {
    AdsIronSource& adapter = Start({{"fill_rate", 1.0}}, true, "");
    EXPECT_EQ(raised_, std::vector<std::string>{"initialized"});
    EXPECT_FALSE(adapter.IsInterstitialReady());
    EXPECT_FALSE(sdk_->isUnitStarted(SimAdNetwork::Unit::Interstitial));
    // Well past the one-second mark at which a started interstitial unit would have preloaded.
    RunSeconds(3.0);
    EXPECT_EQ(raised_, std::vector<std::string>{"initialized"}) << "nothing to preload";
    EXPECT_FALSE(adapter.IsRewardVideoAvailable());
}

TEST_F(AdsIronSourceTest, ThreeFailedLoadsEndTheRequestWithThreeFailures) {
    AdsIronSource& adapter = Start({{"fill_rate", 0.0}, {"load_seconds", 0.5}});
    // The one-second delay and three loads of 0.5 s add up to 2.5 s, so the preload's failures are
    // over before the list is cleared and cannot mix with those of the request below.
    RunSeconds(3.0);  // the preload: three loads, three failures
    raised_.clear();
    adapter.ShowInterstitial();
    EXPECT_TRUE(adapter.showingInterstitial);
    RunSeconds(5.0);
    EXPECT_EQ(raised_, std::vector<std::string>(3, "request failed"));
    EXPECT_FALSE(adapter.showingInterstitial);
    EXPECT_FALSE(adapter.requestingInterstitial);
    EXPECT_EQ(adapter.nInterstitialAttempts, 3);
}

TEST_F(AdsIronSourceTest, AskingWhileAnInterstitialLoadsDoesNothingAndTheLoadDoesNotShowIt) {
    AdsIronSource& adapter = Start({{"fill_rate", 1.0}, {"fail_show_rate", 0.0}});
    // Just after the preload starts at about one second, while its load is still running.
    RunSeconds(1.1);
    ASSERT_TRUE(adapter.requestingInterstitial) << "the preload is on its way";
    adapter.ShowInterstitial();
    EXPECT_FALSE(adapter.showingInterstitial);
    RunSeconds(1.0);
    EXPECT_FALSE(sdk_->presenting().has_value()) << "the preload did not ask to show";
    // The interstitial is loaded by now, so this second request presents it at once; a
    // fail_show_rate of 0 keeps chance out of it.
    adapter.ShowInterstitial();
    EXPECT_TRUE(sdk_->presenting().has_value());
    EXPECT_EQ(raised_.back(), "clicked") << "a shown interstitial counts as a click";
}

TEST_F(AdsIronSourceTest, WithoutTheBannerUnitNoBannerCallbackArrives) {
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        // Both rounds share raised_, so it is emptied to keep the first round's events from
        // answering for the second.
        raised_.clear();
        AdsIronSource& adapter = Start({{"fill_rate", 1.0}}, active);
        adapter.ShowbannerAds(AdsBannerSize(350, 100), AdsBannerPosition::TOP);
        RunSeconds(1.0);
        EXPECT_EQ(adapter.isIniBannerAds, active);
        EXPECT_EQ(raised_.back(), active ? "banner loaded" : "banner failed");
        // The network's banner is looked at only in the round that started its unit.
        if (active) {
            EXPECT_EQ(sdk_->banner()->place, SimAdNetwork::BannerPlace::Top);
        }
        adapter.HideBannerAds();  // no banner unit: nothing breaks
    }
}

}  // namespace
}  // namespace rr
