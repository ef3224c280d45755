#pragma once
// NoteCatcher: a trigger volume behind the runner that notes and decorations pass once the runner
// has gone by. It reports every note volume that enters it (the sensor disables the notes the
// runner hits, so these are the missed ones) and every decoration that leaves it (to be recycled).
// The scene gives its object a box trigger and a kinematic rigid body, so that it meets the
// track's volumes, and places it where they pass after the runner.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include "engine/core/Event.h"

#include <cstdint>

namespace engine {
class BoxCollider;
}

namespace rr {

class NoteCatcher final : public engine::Component {
    RR_COMPONENT(NoteCatcher)
public:
    NoteCatcher();

    /// Makes `object` a catcher: a kinematic body, a trigger volume of `volumeSize` and the catcher.
    static NoteCatcher& AddWithVolume(engine::GameObject& object, const glm::vec3& volumeSize);

    /// A missed note's volume / a decoration's volume. Listeners run in the order they were added.
    engine::Event<engine::BoxCollider&> OnMusicNoteCatched;
    engine::Event<engine::BoxCollider&> OnDecoratorLeaveCatcher;

protected:
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnTriggerExit(engine::BoxCollider& other) override;

private:
    std::int32_t _layerMusicNote;  ///< "MusicNoteTrigger"
    std::int32_t _layerDecorator;  ///< "Decorator"
};

}  // namespace rr
