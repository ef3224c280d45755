// Any text given as the start-up settings either raises std::runtime_error with a message or reads:
// each member the file gives (and does not give as null) holds the file's value, one of the wrong
// kind is refused, and the rest keep their defaults. The simulated ad network's settings read from
// such a file's `ad_network` hold values within their ranges: a member's own value when it is good,
// else its default and one error naming it; an unknown member is named too.

#include "game/app/InitialSettingData.h"
#include "game/services/ads/sim/SimAdSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rr::InitialSettingData;
using rr::SimAdSettings;

void Check(bool holds) {
    if (!holds) std::abort();
}

// The file's value of `key` when it gives one, else the default.
template <class T>
void CheckMember(const nlohmann::json& file, const char* key, const T& read, const T& fallback) {
    const auto it = file.find(key);
    if (it == file.end() || it->is_null()) return Check(read == fallback);
    Check(std::is_same_v<T, bool> ? it->is_boolean() : it->is_string());
    Check(read == it->get<T>());
}

void CheckSettings(const nlohmann::json& file, const InitialSettingData& read) {
    const InitialSettingData d;
    CheckMember(file, "ironsrc_android_key", read.ironsrc_android_key, d.ironsrc_android_key);
    CheckMember(file, "ironsrc_ios_key", read.ironsrc_ios_key, d.ironsrc_ios_key);
    CheckMember(file, "is_banner_active", read.is_banner_active, d.is_banner_active);
    CheckMember(file, "is_intertitial_reward_active", read.is_intertitial_reward_active, d.is_intertitial_reward_active);
    CheckMember(file, "appsflyer_dev_key", read.appsflyer_dev_key, d.appsflyer_dev_key);
    CheckMember(file, "appsflyer_ios_itune_app_id", read.appsflyer_ios_itune_app_id, d.appsflyer_ios_itune_app_id);
    CheckMember(file, "enable_appsflyer", read.enable_appsflyer, d.enable_appsflyer);
    CheckMember(file, "enable_log_analytics", read.enable_log_analytics, d.enable_log_analytics);
    CheckMember(file, "ios_team_developer_id", read.ios_team_developer_id, d.ios_team_developer_id);
    CheckMember(file, "backend_url", read.backend_url, d.backend_url);
    Check(read.ad_network.is_object());
    const auto network = file.find("ad_network");
    Check(network == file.end() || network->is_null() ? read.ad_network.empty() : read.ad_network == *network);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether one of the errors is about the bad value of a setting (it ends in the default used) or
// about an unknown member (it ends in its being ignored).
bool Names(const std::vector<std::string>& errors, const std::string& member, bool known = true) {
    for (const auto& e : errors)
        if (known ? e.rfind("ad_network." + member + " must be ", 0) == 0 && EndsWith(e, " is used")
                  : e == "ad_network." + member + " is not a setting of the simulated network; it is ignored")
            return true;
    return false;
}

void CheckNumber(const nlohmann::json& network, const std::vector<std::string>& errors, const char* member,
                 double read, double fallback, double high) {
    Check(std::isfinite(read) && read >= 0.0 && read <= high);
    const auto it = network.find(member);
    if (it == network.end()) return Check(read == fallback && !Names(errors, member));
    const bool good = it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= high;
    Check(good ? read == it->get<double>() && !Names(errors, member) : read == fallback && Names(errors, member));
}

void CheckNetwork(const nlohmann::json& network) {
    std::vector<std::string> errors;
    const SimAdSettings s = SimAdSettings::Parse(network, errors);
    const SimAdSettings d;
    CheckNumber(network, errors, "fill_rate", s.fill_rate, d.fill_rate, 1.0);
    CheckNumber(network, errors, "load_seconds", s.load_seconds, d.load_seconds, 60.0);
    CheckNumber(network, errors, "fail_show_rate", s.fail_show_rate, d.fail_show_rate, 1.0);
    CheckNumber(network, errors, "video_seconds", s.video_seconds, d.video_seconds, 600.0);
    CheckNumber(network, errors, "interstitial_seconds", s.interstitial_seconds, d.interstitial_seconds, 600.0);
    if (const auto seed = network.find("seed"); seed != network.end()) {
        const bool good = seed->is_number_unsigned() && seed->get<std::uint64_t>() <= 0xFFFFFFFFull;
        Check(good ? s.seed == seed->get<std::uint64_t>() && !Names(errors, "seed") : s.seed == d.seed && Names(errors, "seed"));
    } else {
        Check(s.seed == d.seed && !Names(errors, "seed"));
    }
    std::size_t unknown = 0;
    for (const auto& item : network.items()) {
        const std::string& k = item.key();
        const bool known = k == "fill_rate" || k == "load_seconds" || k == "fail_show_rate" || k == "video_seconds" ||
                           k == "interstitial_seconds" || k == "seed";
        if (!known) {
            Check(Names(errors, k, /*known=*/false));
            ++unknown;
        }
    }
    // One line per bad or unknown member and no others.
    std::size_t bad = 0;
    for (const char* member : {"fill_rate", "load_seconds", "fail_show_rate", "video_seconds", "interstitial_seconds", "seed"})
        bad += Names(errors, member) ? 1 : 0;
    Check(errors.size() == bad + unknown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InitialSettingData settings;
    try {
        settings = InitialSettingData::Parse(text);
    } catch (const std::runtime_error& e) {
        Check(*e.what() != '\0');
        return 0;
    } catch (...) {
        std::abort();
    }
    try {
        CheckSettings(nlohmann::json::parse(text), settings);
        CheckNetwork(settings.ad_network);
        // Handed something other than an object, the network keeps its defaults and says so once.
        const nlohmann::json other = settings.ad_network.empty() ? nlohmann::json() : settings.ad_network.begin().value();
        if (!other.is_object()) {
            std::vector<std::string> errors;
            Check(SimAdSettings::Parse(other, errors) == SimAdSettings{} && errors.size() == 1);
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
