/*
 * Turns the `ad_network` JSON object into settings, starting from the defaults. Parse sends the
 * numeric members through ReadNumber, checks the seed itself, then looks for unknown names; a bad
 * member adds a line to `errors` and the rest are still read.
 */
#include "game/services/ads/sim/SimAdSettings.h"

#include <cmath>
#include <sstream>

namespace rr {
namespace {

std::string Shortest(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A finite number within [low, high] into `target`; else an error and the default stays.
void ReadNumber(const nlohmann::json& json, const char* name, double low, double high, double& target,
                std::vector<std::string>& errors) {
    const auto it = json.find(name);
    if (it == json.end()) return;
    // The kind is tested first because get<double> throws on a string or an object. Both bounds
    // are allowed values.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= low && it->get<double>() <= high) {
        target = it->get<double>();
        return;
    }
    // `target` still holds the default here, so a load_seconds of 90 is reported with "from 0 to
    // 60; the default 0.5 is used".
    errors.push_back(std::string("ad_network.") + name + " must be a number from " + Shortest(low) + " to " +
                     Shortest(high) + "; the default " + Shortest(target) + " is used");
}

}  // namespace

SimAdSettings SimAdSettings::Parse(const nlohmann::json& json, std::vector<std::string>& errors) {
    SimAdSettings s;
    if (!json.is_object()) {
        errors.push_back("ad_network must be an object; the defaults are used");
        return s;
    }
    ReadNumber(json, "fill_rate", 0.0, 1.0, s.fill_rate, errors);
    ReadNumber(json, "load_seconds", 0.0, 60.0, s.load_seconds, errors);
    ReadNumber(json, "fail_show_rate", 0.0, 1.0, s.fail_show_rate, errors);
    ReadNumber(json, "video_seconds", 0.0, 600.0, s.video_seconds, errors);
    ReadNumber(json, "interstitial_seconds", 0.0, 600.0, s.interstitial_seconds, errors);
    if (const auto it = json.find("seed"); it != json.end()) {
        // Read as 64 bits before narrowing, so 4294967296 is refused instead of wrapping to 0. A
        // negative number or 1.0 fails the unsigned test.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() <= 0xFFFFFFFFull)
            s.seed = static_cast<std::uint32_t>(it->get<std::uint64_t>());
        else
            errors.push_back("ad_network.seed must be a whole number from 0 to 4294967295; the default 1 is used");
    }
    // Must name each member read above, or a valid setting would be used and yet reported as
    // ignored.
    static constexpr const char* kKnown[] = {"fill_rate",     "load_seconds",          "fail_show_rate",
                                             "video_seconds", "interstitial_seconds", "seed"};
    for (const auto& item : json.items()) {
        bool known = false;
        for (const char* name : kKnown) known = known || item.key() == name;
        if (!known) errors.push_back("ad_network." + item.key() + " is not a setting of the simulated network; it is ignored");
    }
    return s;
}

}  // namespace rr
