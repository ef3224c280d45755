#pragma once
// An item of the shop: a gem pack, named by its store product ID.

#include "game/data/AContent.h"

namespace rr {

class ShopContent : public AContent {
public:
    /// The item's kind; other values may appear in a catalogue and are kept as numbers.
    enum class ContentType : std::int32_t {
        GemPack = 2,  ///< the only kind the game sells
    };

    std::int32_t shopItemID = 0;
    std::string title;
    std::int32_t gemCount = 0;  ///< shown as "+" and the number when positive
    ContentType contentType{};
    std::string storeProductID;  ///< also the item's content ID

    std::string GetContentID() const override { return storeProductID; }
    std::string_view className() const override { return "ShopContent"; }
    void WriteJson(nlohmann::json& out) const override;
    static ShopContent FromJson(const nlohmann::json& in);
};

}  // namespace rr
