/*
 * Decides whether a button takes a click, and if so announces it engine-wide before telling the
 * button's own listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// `pressed` and `focused` are left at false, so a copy of a held button starts released. A new
// setting must be added to this list by hand.
Button::Button(const Button& other)
    : Component(other),
      interactable(other.interactable),
      focusable(other.focusable),
      focusOrder(other.focusOrder),
      cancel(other.cancel) {}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Any enabled group on the button's object or above that is not interactable holds taps back.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable)
                return false;
    return true;
}

Event<const Button&>& Button::anyClicked() {
    static Event<const Button&> event;
    return event;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // Interactability is checked once, so a listener here that clears `interactable` does not hold
    // back onClick.
    anyClicked().Invoke(*this);
    onClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& v) { v.Field("interactable", interactable); }

}  // namespace engine
