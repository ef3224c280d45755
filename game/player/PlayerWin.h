#pragma once
// PlayerWin: the markers at the end of the track as two events. The win marker (at the last note)
// raises OnWin; the stop marker, met a little later, raises OnStop.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/TriggerType.h"

namespace engine {
class BoxCollider;
}

namespace rr {

class PlayerWin final : public engine::Component {
    RR_COMPONENT(PlayerWin)
public:
    /// Listeners run in the order they were added.
    engine::Event<> OnWin;
    engine::Event<> OnStop;

    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other);
};

}  // namespace rr
