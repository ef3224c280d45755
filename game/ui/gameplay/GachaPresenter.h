#pragma once
// GachaPresenter: the reward wheel shown after a won level; OnGachaCompleted leads on to the
// result screen.
// Still to come: the wheel itself (shuffled rewards, the free spin, video spins, the gem effect);
// for now Show() pays nothing and completes at once.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace rr {

class GachaPresenter final : public engine::Component {
    RR_COMPONENT(GachaPresenter)
public:
    engine::Event<> OnGachaCompleted;

    /// Called each time the wheel is opened.
    void Show() { OnGachaCompleted.Invoke(); }
};

}  // namespace rr
