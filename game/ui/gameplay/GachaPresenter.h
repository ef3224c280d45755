#pragma once
// GachaPresenter: the reward wheel shown after a won level. Each showing lays the reward table out
// on the wheel in a fresh random order, labels the segments with their gems and spins once for
// free; after each spin the player may watch a rewarded video to spin again ("try again") or leave
// (OnGachaCompleted, which leads on to the result screen). A spin asks GachaSystem for the reward
// (drawn and credited there) and turns the wheel to about n full turns plus that reward's segment
// and a random jitter inside it, for as long as the spin sound lasts; when the wheel stops the gem
// counter flies the won gems in, and 2 s later the buttons come back.
// Does not: choose or pay the reward itself, or draw the wheel (its art is in the screen template).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/OwnedConnection.h"
#include "game/data/GachaReward.h"

#include <vector>

namespace engine {
class AudioSource;
class Button;
class Text;
class Transform;
}  // namespace engine

namespace rr {

class AccountGemPresenter;

class GachaPresenter final : public engine::Component {
    RR_COMPONENT(GachaPresenter)
public:
    /// Seconds a spin lasts when the spin sound is missing.
    static constexpr float kSilentSpinSeconds = 4.0f;
    /// Seconds from the wheel stopping to the buttons coming back.
    static constexpr float kButtonsBackSeconds = 2.0f;

    // Scene data.
    engine::Ref<AccountGemPresenter> gemPresenter;
    engine::Transform* tfSpinner = nullptr;  ///< turns about its z axis
    /// One label per segment, in the segments' order around the wheel.
    std::vector<engine::Ref<engine::Text>> listTxtGemCount;
    engine::Ref<engine::AudioSource> audioSpin;  ///< its clip's length is a spin's duration
    engine::Ref<engine::Button> btnWatchAdsToSpin;
    engine::Ref<engine::Button> btnTryAgain;
    engine::Ref<engine::Button> btnCancel;

    engine::Event<> OnGachaCompleted;

    /// Called each time the wheel is opened: reshuffles, labels and spins once for free.
    void Show();
    /// A video spin: the buttons wait while the video plays; a video not watched to the end brings
    /// them back at once and pays nothing.
    void ActionBtnWatchAdsToSpin();
    void ActionBtnCancel() { OnGachaCompleted.Invoke(); }

    /// The wheel's angle (degrees about z) at which it shows the segment `rewardIndex` of
    /// `segments`, after `turns` full turns, with the jitter `r` in [0, 1).
    static float TargetAngle(int turns, int rewardIndex, int segments, float r);

    const std::vector<GachaReward>& shuffledRewardList() const { return _shuffledRewardList; }
    /// The absolute angle the last spin turns (or turned) the wheel to.
    float spinTargetAngle() const { return _spinTargetAngle; }
    /// The segment the last spin stops on.
    int spinRewardIndex() const { return _spinRewardIndex; }
    bool spinning() const { return _spinning; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void DisableButtons();
    void ReactiveButtons();
    void DoSpin();
    void DoRotateSpinAnim(int rewardIndex);
    float SpinSeconds() const;
    engine::Routine ButtonsBackLater();

    OwnedConnection _watch;
    OwnedConnection _tryAgain;
    OwnedConnection _cancel;
    std::vector<GachaReward> _shuffledRewardList;
    float _spinTargetAngle = 0.0f;
    int _spinRewardIndex = -1;
    bool _spinning = false;
};

}  // namespace rr
