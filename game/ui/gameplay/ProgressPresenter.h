#pragma once
// ProgressPresenter: the HUD's song progress: a bar at (notes passed ÷ the song's note count), the
// star images lit as stars are earned (each playing the "star achieved" clip on its own animation
// player, when it has one) and a light ray behind them that turns all the time.

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace rr {

class ProgressPresenter final : public engine::Component {
    RR_COMPONENT(ProgressPresenter)
public:
    engine::Ref<engine::Slider> sliderProgress;  ///< scene data: 0 to 1
    /// One per star image, in the same order; an entry may be null (no clip is played there).
    std::vector<engine::Ref<engine::AnimationPlayer>> starAnimationComponents;
    engine::AnimationClipPtr starAchievedAnimationClip;
    /// The lit star images, in star order; shown by activating their objects.
    std::vector<engine::Ref<engine::Image>> imgActiveStars;
    float lightRotationSpeed = 45.0f;  ///< degrees per second
    engine::Ref<engine::Image> imgGemRewardLight;

    /// The bar to 0, every star image hidden.
    void ResetUI();
    /// Listener of the music clock's note index; the time is not used.
    void UpdateProgress(std::int32_t newNoteIndex, float musicTime);
    /// Listener of the star event: lights (again) the first `stars` images and plays their clip.
    void UpdateStar(std::int32_t stars);

protected:
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
