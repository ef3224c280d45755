#pragma once
// The home scene's character and shop screens: copies of the screen families
// "SelectCharacterScreen" and "ShopScreen" (see ScreenTemplates.h) laid over the home canvas, each
// hidden until shown. The home scene builder makes them after the home screen so that they draw
// over it.

namespace engine {
class Transform;
}

namespace rr {

class SelectCharacterViewController;
class ShopScrollViewcontroller;

namespace scenes {

/// Copies the character screen under `canvas` (the home canvas); hidden.
SelectCharacterViewController& BuildSelectCharacterScreen(engine::Transform& canvas);
/// Copies the shop screen under `canvas`; hidden.
ShopScrollViewcontroller& BuildShopScreen(engine::Transform& canvas);

}  // namespace scenes
}  // namespace rr
