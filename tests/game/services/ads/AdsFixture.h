#pragma once
// A headless engine with the ad layer over the simulated network: the start-up settings in force
// (the network's behaviour as JSON, the banner switch), a user-properties tracker, an AdHelper and
// helpers to run real seconds and read what analytics and the counters saw.

#include "engine/core/GameObject.h"
#include "game/app/GameInitialManager.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/sim/SimAdNetwork.h"
#include "tests/game/data/DataFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rr::test {

class AdsFixture : public DataFixture {
protected:
    /// A key no log line may ever contain.
    static constexpr const char* kKey = "KEY-7f3a9c-never-logged";

    /// Puts the settings in force and makes the tracker and the ad layer (not yet initialised).
    AdHelper& MakeAds(const nlohmann::json& adNetwork, bool bannerActive = true) {
        InitialSettingData settings;
        settings.ad_network = adNetwork;
        settings.is_banner_active = bannerActive;
        Service<GameInitialManager>().initSettingData = settings;
        tracker_ = &Add<UserPropertiesTracker>();
        helper_ = &Add<AdHelper>();
        return *helper_;
    }
    /// MakeAds, Initialize with the key, and the frames the adapter takes to report.
    AdHelper& StartAds(const nlohmann::json& adNetwork, bool bannerActive = true) {
        MakeAds(adNetwork, bannerActive);
        helper_->Initialize(kKey, tracker_);
        engine_.RunFrame();
        return *helper_;
    }
    SimAdNetwork& Sdk() { return *helper_->gameObject().GetComponent<SimAdNetwork>(); }

    /// Analytics events sent so far, from `from` on.
    std::vector<std::string> EventsFrom(std::size_t from) {
        std::vector<std::string> names = EventNames();
        return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
    }
    void ClearEvents() { Service<AnalyticService>().localAnalytics()->Clear(); }
    int Count(std::string_view counter) const { return tracker_->StoredCount(counter); }
    /// No captured line holds the key.
    void ExpectKeyNeverLogged() const {
        for (const auto& line : log_.lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    }

    UserPropertiesTracker* tracker_ = nullptr;
    AdHelper* helper_ = nullptr;
};

}  // namespace rr::test
