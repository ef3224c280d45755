#pragma once
// The toast layer of a scene: the screen family "OnScreenMessages" (the presenter, where messages
// start, and the message template: a rounded panel with its text) copied under a canvas. Scenes
// call it last, so the messages show over their other screens.

namespace engine {
class Transform;
}

namespace rr {

class OnScreenMessagePresenter;

namespace scenes {

/// Copies the toast layer under `canvas` (a scene object or a template's part) and returns its
/// presenter.
OnScreenMessagePresenter& BuildOnScreenMessages(engine::Transform& canvas);

}  // namespace scenes
}  // namespace rr
