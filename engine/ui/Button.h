#pragma once
// Button: a tappable element. The UI input pass (UiInput, where there is a window) finds the topmost
// interactable button under a tap on its RectTransform and calls Click(); tests and the autopilot
// may call Click() themselves. Every click taken is also announced engine-wide (anyClicked).
// Keys and a pad reach it through UiFocus: the focus visits the focusable buttons in focusOrder, a
// press on the focused one is a Click(), and Escape or pad B clicks the topmost `cancel` button.
// Does not: draw (an Image on the same object shows it; the renderer outlines it while focused) or
// repeat while held.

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
    /// Keys and the pad may move the focus onto it (off for buttons of a screen played on keys
    /// otherwise, as the level's, where Space is the touch).
    bool focusable = true;
    /// Focus visits the lowest order first; equal orders go top to bottom, then left to right.
    int focusOrder = 0;
    /// Escape or pad B clicks it (a screen's close or back button); also focusable if focusable.
    bool cancel = false;
    /// The focus is on it (UiFocus sets it; the renderer draws an outline).
    bool focused = false;

    /// A tap: raises onClick when interactable and active in the hierarchy (and not inside a
    /// CanvasGroup that is not interactable). Returns whether it did.
    bool Click();
    /// Whether a tap would be taken now: interactable, active and enabled, under no group that is
    /// not interactable.
    bool IsInteractable() const;
};

}  // namespace engine
