#pragma once
// HomeSceneBindings: the home scene's own links between the screens: the header's shop button
// opens the shop screen. The shop screen is not in this scene yet; whoever adds it sets `openShop`
// (for instance to its Show()), and until then the shop button does nothing.
// Does not: know the shop screen's type, or bind the cells' own buttons (the cell views do).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

#include <functional>

namespace rr {

class HomeScrollViewController;

namespace scenes {

class HomeSceneBindings final : public engine::Component {
    RR_COMPONENT(HomeSceneBindings)
public:
    engine::Ref<HomeScrollViewController> songList;
    /// Opens the shop screen; empty: the shop button does nothing.
    std::function<void()> openShop;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _shop;
};

}  // namespace scenes
}  // namespace rr
