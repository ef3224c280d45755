/*
 * Runs the revive offer from its opening to the player's answer. Enabling the object refreshes the
 * video button and, the first time, starts the countdown and the delayed cancel button. The ad and
 * gem buttons note the choice, ask the matching service and reach Validate only when it reports
 * success, while cancel raises its own event. The _validated flag is shared by these paths: once
 * it is set, button presses and late results do nothing more.
 */
#include "game/ui/gameplay/RevivePresenter.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSetting.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/ReviveByGem.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/services/AdsSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace rr {
namespace {

// Falls back to default-built settings when no instance exists, so callers need no null check. The
// fallback is static, which keeps the returned reference valid.
const GameSetting& Settings() {
    static const GameSetting defaults;
    const GameSetting* setting = GameSetting::Instance();
    return setting ? *setting : defaults;
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

}  // namespace

void RevivePresenter::Show() {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void RevivePresenter::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

bool RevivePresenter::isShown() const { return gameObject().activeSelf(); }

void RevivePresenter::Awake() {
    if (btnReviveByAds) _reviveByAds = btnReviveByAds->onClick.AddListener([this] { ActionBtnReviveByAds(); });
    if (btnReviveByGem) _reviveByGem = btnReviveByGem->onClick.AddListener([this] { ActionBtnReviveByGem(); });
    if (btnCancel) _cancel = btnCancel->onClick.AddListener([this] { ActionBtnCancel(); });
    if (txtReviveGemPrice) txtReviveGemPrice->text = "-" + std::to_string(Settings().requiredGemToRevive);
}

// The listeners capture a raw `this`, so they are disconnected before the presenter is gone.
void RevivePresenter::OnDestroy() {
    _reviveByAds.Disconnect();
    _reviveByGem.Disconnect();
    _cancel.Disconnect();
}

void RevivePresenter::OnEnable() {
    // Whether a video is ready can change between two deaths' offers.
    const AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
    SetShown(btnReviveByAds, ads && ads->IsRewardAdsReady());
    // Hiding and showing the screen again keeps the running counter; only the first enable starts
    // the offer.
    if (!_offerStarted) StartOffer();
}

void RevivePresenter::StartOffer() {
    _offerStarted = true;
    const float duration = static_cast<float>(Settings().miscReviveOfferDuration);
    _reviveCounter = duration;
    ShowCountdown();
    SetShown(btnCancel, false);
    // An offer of 5 s shows cancel after 2 s, one of 1 s after 1 s. With a duration of 0 the
    // coroutine skips its wait and shows the button at once.
    StartCoroutine(ShowCancelAfter(std::min(duration, kMaxCancelDelay)));
}

engine::Routine RevivePresenter::ShowCancelAfter(float seconds) {
    if (seconds > 0.0f) co_await engine::WaitForSeconds{seconds};
    SetShown(btnCancel, true);
}

void RevivePresenter::Update() {
    // The counter runs on the game's scaled clock and may end slightly below kCounterEnd, since
    // the last frame's time is subtracted whole. Reaching the end raises no event.
    if (!_offerStarted || _reviveCounter <= kCounterEnd) return;
    _reviveCounter -= engine::Time::deltaTime();
    ShowCountdown();
}

void RevivePresenter::ShowCountdown() {
    const int duration = Settings().miscReviveOfferDuration;
    // With 2.3 s left of 5 the ring is filled to 0.46 and the text, rounded up, reads "3". The
    // clamp keeps the ring at 0 once the counter is negative, and a duration of 0 avoids the
    // division.
    if (imgCountdown)
        imgCountdown->fillAmount = duration > 0 ? std::clamp(_reviveCounter / static_cast<float>(duration), 0.0f, 1.0f) : 0.0f;
    // Past 0 the ceiling is 0 (or -0): the text stays at "0".
    if (txtCountdown) txtCountdown->text = std::to_string(std::max(0, static_cast<int>(std::ceil(_reviveCounter))));
}

// Called before the service is asked, so the stored seconds are those at the tap, not after the
// video or purchase. A later tap on the other button overwrites both values.
void RevivePresenter::RememberChoice(const char* method) const {
    MemoryStorage* storage = SingletonMono<MemoryStorage>::Instance();
    if (!storage) return;
    storage->scene.Save<std::string>(GameplayComposer::kReviveMethod, method);
    storage->scene.Save<double>(GameplayComposer::kReviveSeconds, static_cast<double>(_reviveCounter));
}

void RevivePresenter::ActionBtnReviveByAds() {
    if (_validated) return;
    RememberChoice(kMethodAds);
    AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
    if (!ads) return;
    // The video may report back after this offer is gone (the level rebuilt or left meanwhile).
    engine::Ref<RevivePresenter> self(this);
    ads->DoWatchRewardAds(RewardType::Continue, [self](bool completed) {
        if (completed && self) self->Validate();
    });
}

void RevivePresenter::ActionBtnReviveByGem() {
    if (_validated) return;
    RememberChoice(kMethodGem);
    PurchaseSystem* purchases = SingletonMono<PurchaseSystem>::Instance();
    if (!purchases) return;
    engine::Ref<RevivePresenter> self(this);
    // The result is accepted only on Success and while the presenter still exists; another status
    // leaves _validated unset, so the player can choose again.
    purchases->PurchaseContent(std::make_shared<ReviveByGem>(static_cast<float>(Settings().requiredGemToRevive)),
                               [self](PurchaseSystem::PurchaseStatus status, const std::optional<std::string>&) {
                                   if (status == PurchaseSystem::PurchaseStatus::Success && self) self->Validate();
                               });
}

void RevivePresenter::ActionBtnCancel() {
    if (_validated) return;
    OnPlayerReviveCanceled.Invoke();
}

void RevivePresenter::Validate() {
    if (_validated) return;
    // Set before the event is raised, so a listener that leads back here, or a second success
    // arriving later, cannot raise it twice.
    _validated = true;
    OnPlayerReviveValidated.Invoke();
}

void RevivePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("btnReviveByAds", btnReviveByAds);
    v.Reference("btnReviveByGem", btnReviveByGem);
    v.Reference("btnCancel", btnCancel);
    v.Reference("txtReviveGemPrice", txtReviveGemPrice);
    v.Reference("imgCountdown", imgCountdown);
    v.Reference("txtCountdown", txtCountdown);
}

}  // namespace rr
