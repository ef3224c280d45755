#pragma once
// CodeBuiltUi: the two pieces screens built in code (rather than from templates) are made of: an
// element with its RectTransform placed, and a text label on an element.
// Does not: style anything beyond the size of the text.

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace rr::ui {

/// A new element under `parent` (a canvas root when null) with its anchors, position and size.
engine::GameObject& Element(const std::string& name, engine::Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 position, glm::vec2 size);
/// A Text on `object` showing `text` at `size` pixels of the canvas.
engine::Text& Label(engine::GameObject& object, const std::string& text, float size);

}  // namespace rr::ui
