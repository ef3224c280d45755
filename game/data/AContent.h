#pragma once
// AContent: anything the player can own — a song, a character, a shop item, a revive. Each has a
// pricing model, a price and a one-time flag; its content ID is the key under which the player
// record notes ownership. Concrete, so an owned content read back from storage is a plain AContent
// (only the keys of the owned set matter afterwards).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace rr {

class AContent {
public:
    enum class PricingModel : std::int32_t {
        Free = 0,
        WatchAdToUnlock = 1,
        SpendGemToUnlock = 2,
    };

    PricingModel pricingModel = PricingModel::Free;
    float price = 0.0f;         ///< gems, for SpendGemToUnlock
    bool isOneTimeBuy = true;   ///< owned after the first acquisition; otherwise never recorded as owned

    virtual ~AContent() = default;

    /// The ownership key. The plain content has none: throws std::logic_error ("not implemented").
    virtual std::string GetContentID() const;
    /// The class name, the gem sink's source text ("SongContent", "ReviveByGem", ...).
    virtual std::string_view className() const { return "AContent"; }
    /// Writes the data fields (the base three, then the kind's own, in declaration order) into a JSON object.
    virtual void WriteJson(nlohmann::ordered_json& out) const;
    /// Reads the base three fields; missing members keep the defaults.
    void ReadBaseJson(const nlohmann::json& in);
};

/// "Free", "WatchAdToUnlock", "SpendGemToUnlock".
const char* ToString(AContent::PricingModel model);

}  // namespace rr
