#pragma once
// InitialSettingData: the start-up settings, read from the shipped "BuildGame/BuildSetting.json"
// when the game starts. Members are the JSON keys; a member the file leaves out keeps the default
// below, and unknown members are ignored.
// Besides the service switches and keys, two members of our own: where the local back end is
// (`backend_url`, "" for none: the game runs offline) and how the simulated ad network behaves
// (`ad_network`, handed whole to it; an empty object means its defaults).
// The keys are settings, not secrets to show: nothing writes their values to a log.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace rr {

struct InitialSettingData {
    std::string ironsrc_android_key;          ///< the app key handed to the ad layer
    std::string ironsrc_ios_key;              ///< carried, not used
    bool is_banner_active = true;             ///< banners are shown only when true
    bool is_intertitial_reward_active = true; ///< carried, not used
    std::string appsflyer_dev_key;            ///< the attribution service's developer key
    std::string appsflyer_ios_itune_app_id;   ///< carried, not used
    bool enable_appsflyer = true;             ///< carried, not used
    bool enable_log_analytics = true;         ///< switches the developer log and the start-up log lines
    std::string ios_team_developer_id;        ///< carried, not used

    std::string backend_url;                  ///< the local back end ("http://127.0.0.1:8750"), or "" for none
    nlohmann::json ad_network = nlohmann::json::object();  ///< the simulated ad network's settings
    std::string iosSecretKey;                 ///< the cross promotion's key on iOS; carried, not used
    std::string androidSecretKey;             ///< the cross promotion's key on every other platform

    /// Reads the settings from JSON text. Throws std::runtime_error naming the member for text
    /// that is not a JSON object, or a member of the wrong kind.
    static InitialSettingData Parse(std::string_view text);
};

}  // namespace rr
