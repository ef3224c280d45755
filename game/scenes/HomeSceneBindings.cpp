/*
 * Subscribes on waking to the song list's shop click, and checks the shop reference at each click.
 */
#include "game/scenes/HomeSceneBindings.h"

#include "game/ui/shop/ShopScrollViewcontroller.h"

#include "engine/core/Fields.h"
#include "game/ui/home/HomeScrollViewController.h"

namespace rr::scenes {

void HomeSceneBindings::Fields(engine::FieldVisitor& v) {
    v.Reference("songList", songList);
    v.Reference("shop", shop);
}

void HomeSceneBindings::Awake() {
    if (songList)
        _shop = songList->OnShopClicked.AddListener([this] {
            if (shop) shop->Show();
        });
}

// The listener captures this component's pointer, so it must not outlive it.
void HomeSceneBindings::OnDestroy() { _shop.Disconnect(); }

}  // namespace rr::scenes
