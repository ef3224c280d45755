/*
 * Runs the reward wheel. Show shuffles the rewards into segment order and starts a spin; DoSpin
 * has GachaSystem settle the reward, finds its segment and hands the index to DoRotateSpinAnim,
 * whose completion starts the coroutine that brings the buttons back. The result is fixed before
 * the wheel moves, so the animation only displays it. `_shuffledRewardList` has to be filled
 * before a spin, since it gives both the segment count and the stopping place. `_spinning` is true
 * from the start of the turn until the buttons return, and video requests are ignored during that
 * time.
 */
#include "game/ui/gameplay/GachaPresenter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/OpUtils.h"
#include "game/core/SingletonMono.h"
#include "game/data/GachaSystem.h"
#include "game/data/GameSetting.h"
#include "game/services/AdsSystem.h"
#include "game/ui/gems/AccountGemPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace rr {
namespace {

constexpr float kDimmedAlpha = 0.5f;

// A fresh random GUID's text: the key that puts the rewards in a new order each showing.
std::string RandomGuidText() {
    std::string text;
    // Each group is padded to four hex digits, so 42 becomes "002a". Eight groups give 32
    // characters with no separators.
    for (int group = 0; group < 8; ++group) text += fmt::format("{:04x}", OpUtils::RandInt(0x10000));
    return text;
}

// SetActive is called only on a real change, so repeated calls do not switch the object again.
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

bool IsShown(const engine::Ref<engine::Button>& button) { return button && button->gameObject().activeSelf(); }

// The CanvasGroup is optional: without one the button still stops responding, but it does not dim.
void SetUsable(const engine::Ref<engine::Button>& button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    if (auto* group = button->gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = usable ? 1.0f : kDimmedAlpha;
}

}  // namespace

void GachaPresenter::Awake() {
    if (btnWatchAdsToSpin) _watch = btnWatchAdsToSpin->onClick.AddListener([this] { ActionBtnWatchAdsToSpin(); });
    // Both video buttons share one handler, because only their look differs between the first spin
    // and later ones.
    if (btnTryAgain) _tryAgain = btnTryAgain->onClick.AddListener([this] { ActionBtnWatchAdsToSpin(); });
    if (btnCancel) _cancel = btnCancel->onClick.AddListener([this] { ActionBtnCancel(); });
}

void GachaPresenter::OnDestroy() {
    _watch.Disconnect();
    _tryAgain.Disconnect();
    _cancel.Disconnect();
}

void GachaPresenter::Show() {
    // A new order each showing: each reward keyed by a fresh GUID.
    _shuffledRewardList.clear();
    if (const GachaSystem* gacha = SingletonMono<GachaSystem>::Instance()) {
        std::vector<std::pair<std::string, GachaReward>> keyed;
        for (const GachaReward& reward : gacha->gachaRewads()) keyed.emplace_back(RandomGuidText(), reward);
        // Only the keys are compared, so rewards need no ordering of their own; if two keys were
        // equal, those rewards would keep their table order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& entry : keyed) _shuffledRewardList.push_back(entry.second);
    }
    // Labels beyond the table (a short remote table) show nothing.
    for (std::size_t i = 0; i < listTxtGemCount.size(); ++i)
        if (listTxtGemCount[i])
            listTxtGemCount[i]->text = i < _shuffledRewardList.size() ? std::to_string(_shuffledRewardList[i].gemCount) : "";

    // The video button has to be shown before DisableButtons runs, because that method swaps it
    // for "try again" only when it finds it visible. The free spin therefore starts with "try
    // again" visible but dimmed and unusable, and with cancel hidden.
    SetShown(btnWatchAdsToSpin, true);
    SetShown(btnTryAgain, false);
    SetShown(btnCancel, false);
    DisableButtons();
    DoSpin();  // the first spin is free
}

void GachaPresenter::ActionBtnWatchAdsToSpin() {
    if (_spinning) return;  // a tap that slipped in while the wheel turns
    DisableButtons();
    AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
    if (!ads) {
        ReactiveButtons();
        return;
    }
    // The video may report back after the screen is gone (the level left behind it).
    engine::Ref<GachaPresenter> self(this);
    ads->DoWatchRewardAds(RewardType::Custom, [self](bool watched) {
        if (!self) return;
        if (watched)
            self->DoSpin();
        else
            self->ReactiveButtons();
    });
}

void GachaPresenter::DisableButtons() {
    // After the first spin the video button is the "try again" one.
    if (IsShown(btnWatchAdsToSpin)) {
        SetShown(btnWatchAdsToSpin, false);
        SetShown(btnTryAgain, true);
    }
    SetUsable(btnTryAgain, false);
    SetUsable(btnCancel, false);
}

// The one way back to a usable screen, shared by a finished spin, an unwatched video, a missing
// ads system and an empty table.
void GachaPresenter::ReactiveButtons() {
    SetShown(btnTryAgain, true);
    SetShown(btnCancel, true);
    SetUsable(btnTryAgain, true);
    SetUsable(btnCancel, true);
}

void GachaPresenter::DoSpin() {
    GachaSystem* gacha = SingletonMono<GachaSystem>::Instance();
    const std::optional<GachaReward> reward = gacha ? gacha->GivePlayerRandomReward() : std::nullopt;
    if (!reward || _shuffledRewardList.empty()) {
        // No table to spin: nothing is paid and the player can leave.
        ReactiveButtons();
        return;
    }
    // The list is in this showing's shuffled order, so the segment is looked up by gachaID. If
    // several entries share an ID the first one is used, and an ID that is not in the list gives
    // segment 0.
    const auto first = std::find_if(_shuffledRewardList.begin(), _shuffledRewardList.end(),
                                    [&](const GachaReward& r) { return r.gachaID == reward->gachaID; });
    DoRotateSpinAnim(first == _shuffledRewardList.end() ? 0 : static_cast<int>(first - _shuffledRewardList.begin()));
}

// Adds full turns, the segment's start and the jitter. With 5 turns, index 3 of 8 and r = 0.5 that
// is 1800 + 135 + 20.25 = 1955.25 degrees. A segment count of 0 is raised to 1 to avoid dividing
// by zero.
float GachaPresenter::TargetAngle(int turns, int rewardIndex, int segments, float r) {
    const float segment = 360.0f / static_cast<float>(std::max(segments, 1));
    // The jitter stays below 40.5 degrees: inside a 45-degree segment of an eight-segment wheel.
    return static_cast<float>(turns) * 360.0f + static_cast<float>(rewardIndex) * segment + r * 360.0f * 0.125f * 0.9f;
}

float GachaPresenter::SpinSeconds() const {
    // A clip with no length counts as missing too; otherwise the wheel would turn in zero seconds.
    if (audioSpin && audioSpin->clip() && audioSpin->clip()->length() > 0.0f) return audioSpin->clip()->length();
    return kSilentSpinSeconds;
}

void GachaPresenter::DoRotateSpinAnim(int rewardIndex) {
    if (!tfSpinner) return;
    engine::Transform& spinner = *tfSpinner;
    // Ends any tween still running on the wheel, so that two of them do not drive its rotation
    // together.
    engine::tween::Complete(spinner.gameObject(), false);

    const GameSetting* settings = GameSetting::Instance();
    // Without loaded settings, the default of a freshly built GameSetting is used, so the number
    // is kept in one place.
    const int turns = settings ? settings->miscGachaSpinSpeed : GameSetting{}.miscGachaSpinSpeed;
    const int segments = static_cast<int>(_shuffledRewardList.size());
    const float r = OpUtils::RandFloat();
    if (audioSpin && audioSpin->clip()) audioSpin->Play();  // silent while the sound is missing
    const float seconds = SpinSeconds();

    _spinRewardIndex = rewardIndex;
    _spinTargetAngle = TargetAngle(turns, rewardIndex, segments, r);
    _spinning = true;
    engine::Ref<GachaPresenter> self(this);
    // Beyond360 keeps the full turns: 1955.25 degrees is the same pose as 155.25, and a
    // shortest-path rotation would lose the five turns. The callback holds a Ref because the
    // wheel's screen may be destroyed during the spin.
    engine::tween::LocalRotate(spinner, {0.0f, 0.0f, _spinTargetAngle}, seconds, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([self] {
            if (!self) return;
            if (self->gemPresenter) self->gemPresenter->PlayEffectIfNeeded();
            self->StartCoroutine(self->ButtonsBackLater());
        });
}

engine::Routine GachaPresenter::ButtonsBackLater() {
    co_await engine::WaitForSeconds{kButtonsBackSeconds};
    // Cleared before the buttons return, so the first tap on "try again" is not dropped by the
    // guard in ActionBtnWatchAdsToSpin.
    _spinning = false;
    ReactiveButtons();
}

void GachaPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("gemPresenter", gemPresenter);
    v.Reference("tfSpinner", tfSpinner);
    v.Reference("listTxtGemCount", listTxtGemCount);
    v.Reference("audioSpin", audioSpin);
    v.Reference("btnWatchAdsToSpin", btnWatchAdsToSpin);
    v.Reference("btnTryAgain", btnTryAgain);
    v.Reference("btnCancel", btnCancel);
}

}  // namespace rr
