#pragma once
// HomeSceneBindings: the home scene's own links between the screens: the header's shop button
// opens the shop screen (without one in the scene it does nothing).
// Does not: bind the cells' own buttons (the cell views do), or close the screens (their own
// close buttons do).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

#include <functional>

namespace rr {

class HomeScrollViewController;
class ShopScrollViewcontroller;

namespace scenes {

class HomeSceneBindings final : public engine::Component {
    RR_COMPONENT(HomeSceneBindings)
public:
    engine::Ref<HomeScrollViewController> songList;
    engine::Ref<ShopScrollViewcontroller> shop;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _shop;
};

}  // namespace scenes
}  // namespace rr
