/*
 * Turns a plugin message into a checked ad, and a slot kind back into the plugin's word for it.
 * Parsing stops at the first problem found, so a refused message yields one reason and no
 * half-filled ad.
 */
#include "game/services/crosspromo/CrossPromotionAd.h"

#include <nlohmann/json.hpp>

namespace rr {

const char* CrossPromotionAd::KindText(Kind kind) {
    switch (kind) {
        case Kind::Full: return "full";
        case Kind::Reward: return "reward";
        case Kind::Banner: return "banner";
    }
    return "full";
}

std::optional<CrossPromotionAd> CrossPromotionAd::Parse(std::string_view message, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<CrossPromotionAd> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With exceptions turned off, malformed text gives a discarded value; that is not an object
    // either, so broken JSON and a bare array end in the same refusal.
    const nlohmann::json json = nlohmann::json::parse(message, nullptr, false);
    if (!json.is_object()) return fail("not a JSON object");
    CrossPromotionAd ad;
    const std::string kind = json.value("kind", "");
    if (kind == "full") ad.kind = Kind::Full;
    else if (kind == "reward") ad.kind = Kind::Reward;
    else if (kind == "banner") ad.kind = Kind::Banner;
    else return fail("unknown kind \"" + kind + "\"");
    for (auto [key, into] : {std::pair{"title", &ad.title}, {"picture", &ad.picture}, {"link", &ad.link}}) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return fail(std::string("\"") + key + "\" must be a string");
        *into = it->get<std::string>();
    }
    // Optional: without it the countdown stays 0. A 60 is accepted, while 61, -1 and 2.5 are
    // refused.
    const auto countdown = json.find("countdown");
    if (countdown != json.end()) {
        if (!countdown->is_number_integer() || countdown->get<int>() < 0 || countdown->get<int>() > 60)
            return fail("\"countdown\" must be a whole number of seconds from 0 to 60");
        ad.countdown = countdown->get<int>();
    }
    return ad;
}

}  // namespace rr
