#pragma once
// Button: a tappable element. The UI input pass (UiInput, where there is a window) finds the topmost
// interactable button under a tap on its RectTransform and calls Click(); tests and the autopilot
// may call Click() themselves. Every click taken is also announced engine-wide (anyClicked).
// Does not: draw (an Image on the same object shows it) or repeat while held.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Button final : public Component {
    RR_COMPONENT(Button)
public:
    void Fields(FieldVisitor& v) override;
    Button() = default;
    Button(const Button& other);  // copies the settings; onClick starts without listeners

    bool interactable = true;
    /// Raised on a tap while the button is interactable, active and not under a blocking group.
    Event<> onClick;
    /// Raised by every button's Click that is taken, just before its onClick (engine-wide: the
    /// game's tap sound listens here rather than on each button).
    static Event<const Button&>& anyClicked();
    /// True while a finger is held down on it (the renderer shows the pressed look).
    bool pressed = false;

    /// A tap: raises onClick when interactable and active in the hierarchy (and not inside a
    /// CanvasGroup that is not interactable). Returns whether it did.
    bool Click();
    /// Whether a tap would be taken now: interactable, active and enabled, under no group that is
    /// not interactable.
    bool IsInteractable() const;
};

}  // namespace engine
