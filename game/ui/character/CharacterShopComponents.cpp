/*
 * Adds the component kinds behind the character and shop screens to the given registry, one
 * Register call per type.
 */
#include "game/ui/character/CharacterShopComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ScrollList.h"
#include "game/devtools/CheckFPS.h"
#include "game/ui/character/CharacterCell.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/collection/CollectionRowView.h"
#include "game/ui/collection/CollectionViewController.h"
#include "game/ui/shop/ShopContentCellView.h"
#include "game/ui/shop/ShopHeaderCellView.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"

namespace rr {

void RegisterCharacterShopComponents(engine::ComponentRegistry& registry) {
    // The scrolled list both screens stand on (registering a kind twice only replaces it).
    registry.Register<CollectionViewController>();
    registry.Register<CollectionRowView>();
    registry.Register<SelectCharacterViewController>();
    // Only the concrete cell kind is listed: its base, CollectionCellView, has a protected
    // constructor and can't be made by itself. The grid still finds this cell by asking its
    // template copy for the base type.
    registry.Register<CharacterCell>();
    registry.Register<ShopScrollViewcontroller>();
    registry.Register<ShopHeaderCellView>();
    registry.Register<ShopContentCellView>();
    registry.Register<CheckFPS>();
}

}  // namespace rr
