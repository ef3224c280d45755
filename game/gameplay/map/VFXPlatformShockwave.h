#pragma once
// VFXPlatformShockwave: the ring a rounded platform shows on the beat: two flat waves grow from the
// platform's outline, a strong one and a weak one reaching further, and fade out. Pooled by its
// platform; released before its animation ends it is finished at once when next taken.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/pool/IReusable.h"

#include <glm/vec2.hpp>

#include <functional>

namespace engine {
class SpriteRenderer;
}

namespace rr {

class VFXPlatformShockwave final : public engine::Component, public IReusable {
    RR_COMPONENT(VFXPlatformShockwave)
public:
    engine::SpriteRenderer* spriteStrongWave = nullptr;
    engine::SpriteRenderer* spriteWeakWave = nullptr;
    engine::Sequence _lastTweenSeq;  ///< the running animation; inactive when none

    /// Grows both waves from `startSize` to their end sizes over `duration` (OutQuad), fades them
    /// from 0.3 × duration on over `duration`, waits 0.1 s more and calls `onComplete`.
    void Play(const glm::vec2& startSize, const glm::vec2& strongWaveEndSize, const glm::vec2& weakWaveEndSize,
              float duration, std::function<void()> onComplete);
    /// Finishes a running animation without its completion, makes both waves opaque and hides them.
    void ResetProperties() override;

    void Fields(engine::FieldVisitor& v) override;

    VFXPlatformShockwave() = default;
    /// A copy starts idle: the animation and its completion stay with the original.
    VFXPlatformShockwave(const VFXPlatformShockwave& other);

private:
    void Step();

    float progress_ = 0.0f;
    glm::vec2 startSize_{0.0f};
    glm::vec2 strongEnd_{0.0f};
    glm::vec2 weakEnd_{0.0f};
    std::function<void()> onComplete_;
};

}  // namespace rr
