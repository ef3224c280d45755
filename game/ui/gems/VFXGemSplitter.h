#pragma once
// VFXGemSplitter: the scene's gem burst. Split(n) makes n pooled gems burst from spliterPosition on
// the next frame, all in one timeline: each grows as it flies out to a random point around the
// start, waits, then shrinks as it flies back to gemsDestination (where the counter shows); the
// burst ends 0.05 s after the last gem is back: the gems return to the pool, OnAllGemsReturned is
// raised and the burst camera is switched off. Every collider entering the splitter's own trigger
// volume is a gem arriving: a sound and OnOneGemReturned.
// The gems are drawn by theCamera (enabled only during a burst), which draws over the user
// interface; SetDestination finds the world point under a screen point by a ray from that camera
// against the "UI" layer (the builder in game/scenes/GemEffect places a collider there).
// Missing scene data is tolerated: without a template no gem flies and the burst still ends;
// without sounds it is silent.
// Does not: count gems or know the balance (AccountGemPresenter does).

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/core/SingletonMono.h"
#include "game/gameplay/map/GemObject.h"
#include "game/gameplay/pool/DefaultObjectPool.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class RectTransform;
}  // namespace engine

namespace rr {

class VFXGemSplitter final : public SingletonMono<VFXGemSplitter> {
    RR_COMPONENT(VFXGemSplitter)
public:
    VFXGemSplitter() = default;
    /// Copies the scene data; the copy makes its own pool when it wakes.
    VFXGemSplitter(const VFXGemSplitter& other);

    engine::Ref<GemObject> gemTemplate;
    engine::Ref<engine::GameObject> spliterPosition;  ///< where a burst starts
    engine::Ref<engine::GameObject> gemPool;          ///< live gems go under it (and take its layer)
    engine::Ref<engine::Camera> theCamera;            ///< on during bursts; casts the destination ray
    engine::Ref<engine::GameObject> gemsDestination;  ///< where gems fly back to
    /// Optional: its local position is the screen destination of every burst.
    engine::Ref<engine::RectTransform> mockingRectTransform;
    std::shared_ptr<const engine::AudioClip> clipGemArrived;
    std::shared_ptr<const engine::AudioClip> clipGemExplode;
    glm::vec2 destination{0.0f};  ///< the screen point asked for last

    engine::Ease toTargetSmoothFunction = engine::Ease::OutBounce;
    engine::Ease toDestinationSmoothFunction = engine::Ease::InBounce;
    float gemExplodeRadius = 1.0f;
    float gemExplodeRadiusVariationRatio = 0.2f;
    float gemExplodeDuration = 0.4f;
    float gemExplodeDurationVariationRatio = 0.2f;
    float gemDelayBeforeReturn = 0.3f;
    float gemDelayVariation = 0.2f;
    float gemReturnDuration = 0.4f;
    float gemReturnDurationVariationRatio = 0.2f;
    float gemRotateSpeed = 180.0f;
    float maxGemScale = 1.0f;
    float minGemScale = 0.3f;

    static constexpr int kPoolMadeSize = 10;
    static constexpr float kEndPause = 0.05f;   ///< seconds after the last gem before the burst ends
    static constexpr float kRayLength = 500.0f;

    engine::Event<> OnOneGemReturned;
    engine::Event<> OnAllGemsReturned;

    /// Moves gemsDestination to the world point under screen point `des2D` (pixels, origin bottom
    /// left) where the ray from theCamera hits the "UI" layer; a miss leaves it where it was.
    void SetDestination(glm::vec2 des2D);
    /// Asks for a burst of `nbGems` gems on the next frame.
    void Split(std::int32_t nbGems);

    std::int32_t nbGemsRemain() const { return _nbGemsRemain; }
    const DefaultObjectPool<GemObject>* pool() const { return _gemPool.get(); }
    /// Gems of bursts still flying.
    std::size_t liveGems() const { return _liveGems.size(); }

protected:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::BoxCollider& other) override;

private:
    DefaultObjectPool<GemObject>& EnsurePool();
    void Burst();
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);

    engine::AudioSource* _audioGemSFX = nullptr;
    std::int32_t _nbGemsRemain = 0;
    std::unique_ptr<DefaultObjectPool<GemObject>> _gemPool;
    std::vector<engine::Ref<GemObject>> _liveGems;  ///< every burst's gems in flight; a copy starts empty
};

}  // namespace rr
