/*
 * Each call copies a screen family under the caller's canvas and returns the controller found in
 * that copy; nothing here looks for an earlier one, so calling twice stacks two.
 */
#include "game/scenes/HomeCollectionScreens.h"

#include "game/scenes/ScreenTemplates.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"

namespace rr::scenes {

SelectCharacterViewController& BuildSelectCharacterScreen(engine::Transform& canvas) {
    return ScreenPart<SelectCharacterViewController>(CopyScreens("SelectCharacterScreen", &canvas), "");
}

ShopScrollViewcontroller& BuildShopScreen(engine::Transform& canvas) {
    return ScreenPart<ShopScrollViewcontroller>(CopyScreens("ShopScreen", &canvas), "");
}

}  // namespace rr::scenes
