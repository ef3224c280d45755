#pragma once
// SimAdSettings: how the simulated ad network behaves, read from the start-up settings' `ad_network`
// object. Every member is optional; a member that is missing keeps its default, and a member that
// is bad (wrong kind, out of range, unknown) is reported and keeps its default too, so a typo in
// the settings never silently changes the network.
// Does not: read files or log (the network logs what Parse reports).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

struct SimAdSettings {
    double fill_rate = 0.9;             ///< chance that a load brings an ad, 0 to 1
    double load_seconds = 0.5;          ///< real seconds a load takes, 0 to 60
    double fail_show_rate = 0.05;       ///< chance that showing a ready ad fails, 0 to 1
    double video_seconds = 5.0;         ///< length of a rewarded video, 0 to 600
    double interstitial_seconds = 3.0;  ///< countdown of an interstitial, 0 to 600
    std::uint32_t seed = 1;             ///< seeds the network's outcomes, 0 to 4294967295

    /// Reads `json` (an object; anything else is one error and all defaults). Each problem is one
    /// line in `errors` naming the member, what it must be and the default used instead.
    static SimAdSettings Parse(const nlohmann::json& json, std::vector<std::string>& errors);

    friend bool operator==(const SimAdSettings&, const SimAdSettings&) = default;
};

}  // namespace rr
