#pragma once
// RevivePresenter: the screen that opens when the runner dies. Accepting the revive raises
// OnPlayerReviveValidated (the composer rebuilds the level from the note of the death); refusing
// raises OnPlayerReviveCanceled (the screens move on to the result).
// Still to come: the video and gem offers with their price, countdown and delayed cancel button;
// for now the screen offers nothing and Revive() / Cancel() stand for the player's choice.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace rr {

class RevivePresenter final : public engine::Component {
    RR_COMPONENT(RevivePresenter)
public:
    engine::Event<> OnPlayerReviveValidated;
    engine::Event<> OnPlayerReviveCanceled;

    void Show();
    void Hide();
    bool isShown() const;

    /// The player took the revive.
    void Revive() { OnPlayerReviveValidated.Invoke(); }
    /// The player gave up.
    void Cancel() { OnPlayerReviveCanceled.Invoke(); }
};

}  // namespace rr
