/*
 * Drives the HUD's progress bar, stars and turning light. ResetUI puts the bar and stars into
 * their starting state and prepares the clips, after which UpdateProgress and UpdateStar change
 * them as events arrive. The light turns in Update, independently of both.
 */
#include "game/ui/gameplay/ProgressPresenter.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/song/SongData.h"

#include <cstddef>

namespace rr {

void ProgressPresenter::ResetUI() {
    if (sliderProgress) sliderProgress->setValue(0.0f);
    for (const engine::Ref<engine::Image>& star : imgActiveStars)
        if (star) star->gameObject().SetActive(false);
    // A star reached in play then starts its animation without making anything.
    for (const auto& animation : starAnimationComponents)
        if (animation && starAchievedAnimationClip) animation->Prepare(starAchievedAnimationClip);
}

void ProgressPresenter::UpdateProgress(std::int32_t newNoteIndex, float /*musicTime*/) {
    if (!sliderProgress) return;
    const SongData* song = SongData::Instance();
    // No song loaded: nothing to measure the index against (a division by 0 would fill the bar).
    if (!song || song->notes.size() == 0) return;
    // The casts keep the fraction: note 50 of 200 gives 0.25, where integer division would give 0.
    sliderProgress->setValue(static_cast<float>(newNoteIndex) / static_cast<float>(song->notes.size()));
}

// Stars are only ever switched on here; ResetUI is what hides them. With `stars` at 2, images 0
// and 1 light up. A negative count lights none, and a count above the number of images stops at
// the last one.
void ProgressPresenter::UpdateStar(std::int32_t stars) {
    for (std::size_t i = 0; static_cast<std::int64_t>(i) < stars && i < imgActiveStars.size(); ++i) {
        if (imgActiveStars[i]) imgActiveStars[i]->gameObject().SetActive(true);
        if (i < starAnimationComponents.size() && starAnimationComponents[i] && starAchievedAnimationClip)
            starAnimationComponents[i]->Play(starAchievedAnimationClip);
    }
}

void ProgressPresenter::Update() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 45 degrees per
    // second a frame of 0.02 s turns it 0.9 degrees.
    if (imgGemRewardLight)
        imgGemRewardLight->transform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f), lightRotationSpeed * engine::Time::deltaTime());
}

void ProgressPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("sliderProgress", sliderProgress);
    v.Reference("starAnimationComponents", starAnimationComponents);
    v.Reference("imgActiveStars", imgActiveStars);
    v.Reference("imgGemRewardLight", imgGemRewardLight);
}

}  // namespace rr
