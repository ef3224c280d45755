/*
 * Turns the shipped shop JSON into shared read-only items, all within the DoStuff call itself.
 */
#include "game/data/ShopData.h"

#include "game/core/Print.h"
#include "game/data/BuiltInOrRemoteJson.h"
#include "game/data/ContentCatalogue.h"

namespace rr {

void ShopData::DoStuff(OnCompleted onCompleted) {
    const std::string text = BuiltInJsonText("ShopListJson");
    Print::LogColor("Load Shop List JSON: " + text, Print::C5::Yellow);
    std::vector<std::shared_ptr<const ShopContent>> list;
    for (ShopContent& item : ContentCatalogue::ReadShop(text)) list.push_back(std::make_shared<ShopContent>(std::move(item)));
    // Replaced only once the new list is complete, and before the callback, so its receiver finds
    // every item.
    listShopContent = std::move(list);
    onCompleted(*this);
}

}  // namespace rr
