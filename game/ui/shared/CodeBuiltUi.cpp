/*
 * Builds interface elements in code: Element makes a placed object, and Label puts text on an
 * object such as one Element returned.
 */
#include "game/ui/shared/CodeBuiltUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rr::ui {

engine::GameObject& Element(const std::string& name, engine::Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 position, glm::vec2 size) {
    engine::GameObject& object = engine::GameObject::Create(name, parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    // With both anchors at one point this is the size itself; between spread anchors it is added
    // to the span, so 0 fills it.
    rect.sizeDelta = size;
    return object;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float size) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    return label;
}

}  // namespace rr::ui
