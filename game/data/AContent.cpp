/*
 * Holds the shared part of content serialisation: WriteJson and ReadBaseJson use the same three
 * member names, so a renamed key must change in both for stored content to read back.
 */
#include "game/data/AContent.h"

#include "game/data/JsonRecord.h"

#include <stdexcept>

namespace rr {

std::string AContent::GetContentID() const {
    throw std::logic_error("AContent::GetContentID is not implemented for a plain content");
}

void AContent::WriteJson(nlohmann::ordered_json& out) const {
    // Stored as its number, 0 to 2, so renumbering the enumerators would change what existing data
    // means.
    out["pricingModel"] = static_cast<std::int32_t>(pricingModel);
    out["price"] = price;
    out["isOneTimeBuy"] = isOneTimeBuy;
}

void AContent::ReadBaseJson(const nlohmann::json& in) {
    JsonRecord::Read(in, "pricingModel", pricingModel);
    JsonRecord::Read(in, "price", price);
    JsonRecord::Read(in, "isOneTimeBuy", isOneTimeBuy);
}

const char* ToString(AContent::PricingModel model) {
    switch (model) {
        case AContent::PricingModel::Free: return "Free";
        case AContent::PricingModel::WatchAdToUnlock: return "WatchAdToUnlock";
        case AContent::PricingModel::SpendGemToUnlock: return "SpendGemToUnlock";
    }
    // Reached only by a value outside the three enumerators, such as a cast number.
    return "Unknown";
}

}  // namespace rr
