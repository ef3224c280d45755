/*
 * Parses the start-up settings strictly: text that is too deeply nested, malformed or not an
 * object is rejected first, then known members are copied over the struct's defaults. The result
 * is built in a local value, so a caller gets complete settings or an exception.
 */
#include "game/app/InitialSettingData.h"

#include "engine/io/JsonNesting.h"

#include <stdexcept>

namespace rr {
namespace {

// Any T other than bool is checked as a string, so only bool and std::string fit. A null counts as
// absent and keeps the default, while 1 for a bool member throws instead of being converted.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& into) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    const bool right = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (!right)
        throw std::runtime_error(std::string("\"") + key + "\" must be " +
                                 (std::is_same_v<T, bool> ? "true or false" : "a string"));
    into = it->get<T>();
}

}  // namespace

InitialSettingData InitialSettingData::Parse(std::string_view text) {
    if (const auto problem = engine::JsonNestingProblem(text, 64)) throw std::runtime_error(*problem);
    nlohmann::json json;
    // Rethrown as std::runtime_error, so that callers meet one exception type for bad text and bad
    // members.
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!json.is_object()) throw std::runtime_error("the settings must be a JSON object");
    InitialSettingData data;
    Read(json, "ironsrc_android_key", data.ironsrc_android_key);
    Read(json, "ironsrc_ios_key", data.ironsrc_ios_key);
    Read(json, "is_banner_active", data.is_banner_active);
    Read(json, "is_intertitial_reward_active", data.is_intertitial_reward_active);
    Read(json, "appsflyer_dev_key", data.appsflyer_dev_key);
    Read(json, "appsflyer_ios_itune_app_id", data.appsflyer_ios_itune_app_id);
    Read(json, "enable_appsflyer", data.enable_appsflyer);
    Read(json, "enable_log_analytics", data.enable_log_analytics);
    Read(json, "ios_team_developer_id", data.ios_team_developer_id);
    Read(json, "backend_url", data.backend_url);
    Read(json, "iosSecretKey", data.iosSecretKey);
    Read(json, "androidSecretKey", data.androidSecretKey);
    if (const auto it = json.find("ad_network"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) throw std::runtime_error("\"ad_network\" must be a JSON object");
        // Copied whole; its inner members are not checked here.
        data.ad_network = *it;
    }
    return data;
}

}  // namespace rr
