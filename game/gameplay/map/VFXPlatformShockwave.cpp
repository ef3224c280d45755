/*
 * Plays a single tween sequence that grows two sprites from a shared start size to separate end
 * sizes, fades them and then runs a callback. Play stores the sizes and builds the sequence; its
 * tween drives progress_ from 0 to 1, and Step turns that into sprite sizes. Play leaves the alpha
 * as it finds it, so ResetProperties has to run between two plays or the waves start transparent.
 */
#include "game/gameplay/map/VFXPlatformShockwave.h"

#include "engine/core/Fields.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <glm/common.hpp>

#include <utility>

namespace rr {

VFXPlatformShockwave::VFXPlatformShockwave(const VFXPlatformShockwave& other)
    : engine::Component(other),
      IReusable(other),
      spriteStrongWave(other.spriteStrongWave),
      spriteWeakWave(other.spriteWeakWave) {}

void VFXPlatformShockwave::Fields(engine::FieldVisitor& v) {
    v.Reference("spriteStrongWave", spriteStrongWave);
    v.Reference("spriteWeakWave", spriteWeakWave);
}

void VFXPlatformShockwave::Step() {
    if (spriteStrongWave) spriteStrongWave->size = glm::mix(startSize_, strongEnd_, progress_);
    if (spriteWeakWave) spriteWeakWave->size = glm::mix(startSize_, weakEnd_, progress_);
}

void VFXPlatformShockwave::Play(const glm::vec2& startSize, const glm::vec2& strongWaveEndSize,
                                const glm::vec2& weakWaveEndSize, float duration, std::function<void()> onComplete) {
    startSize_ = startSize;
    strongEnd_ = strongWaveEndSize;
    weakEnd_ = weakWaveEndSize;
    onComplete_ = std::move(onComplete);
    for (engine::SpriteRenderer* wave : {spriteStrongWave, spriteWeakWave})
        if (wave) {
            wave->gameObject().SetActive(true);
            wave->size = startSize;
        }
    progress_ = 0.0f;

    engine::Sequence seq = engine::tween::NewSequence();
    seq.SetTarget(*this);
    seq.SetLink(*this);  // a wave destroyed with its platform stops here, its completion unrun
    seq.Insert(0.0f, engine::tween::To(*this, progress_, 1.0f, duration).SetEase(engine::Ease::OutQuad).OnUpdate([this] {
        Step();
    }));
    // The fade overlaps the growth and outlasts it: with a duration of 1 the growth ends at 1.0,
    // the fade runs from 0.3 to 1.3 and the callback comes at 1.4.
    for (engine::SpriteRenderer* wave : {spriteStrongWave, spriteWeakWave})
        if (wave)
            seq.Insert(0.3f * duration,
                       engine::tween::To(*wave, wave->color.w, 0.0f, duration).SetEase(engine::Ease::OutQuad));
    seq.AppendInterval(0.1f);
    seq.AppendCallback([this] {
        // Dropped before the completion runs, so that a ResetProperties called from it finds no
        // active sequence to finish.
        _lastTweenSeq = {};
        // Moved out first: the completion usually gives this effect back to its pool.
        std::function<void()> done = std::move(onComplete_);
        // A moved-from std::function has an unspecified value; clearing it before the call also
        // spares a callback set by a new Play inside done.
        onComplete_ = nullptr;
        if (done) done();
    });
    _lastTweenSeq = seq;
}

void VFXPlatformShockwave::ResetProperties() {
    // Has to come before the alpha is restored below, because finishing the fade leaves it at 0.
    if (_lastTweenSeq.IsActive()) _lastTweenSeq.Complete(false);
    _lastTweenSeq = {};
    onComplete_ = nullptr;
    for (engine::SpriteRenderer* wave : {spriteStrongWave, spriteWeakWave})
        if (wave) {
            wave->color.w = 1.0f;
            wave->gameObject().SetActive(false);
        }
}

}  // namespace rr
