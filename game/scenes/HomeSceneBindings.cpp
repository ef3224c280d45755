#include "game/scenes/HomeSceneBindings.h"

#include "engine/core/Fields.h"
#include "game/ui/home/HomeScrollViewController.h"

namespace rr::scenes {

void HomeSceneBindings::Fields(engine::FieldVisitor& v) { v.Reference("songList", songList); }

void HomeSceneBindings::Awake() {
    if (songList)
        _shop = songList->OnShopClicked.AddListener([this] {
            if (openShop) openShop();
        });
}

void HomeSceneBindings::OnDestroy() { _shop.Disconnect(); }

}  // namespace rr::scenes
