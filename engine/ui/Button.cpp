#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace engine {

Button::Button(const Button& other) : Component(other), interactable(other.interactable) {}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Any enabled group on the button's object or above that is not interactable holds taps back.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject().GetComponents(groups);
        for (const CanvasGroup* g : groups)
            if (g->enabled() && !g->interactable) return false;
    }
    onClick.Invoke();
    return true;
}

}  // namespace engine
