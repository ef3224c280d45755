#pragma once
// RevivePresenter: the offer that opens when the runner dies — continue from the point of death by
// watching a rewarded video (its button shown only while one is ready) or by paying
// GameSetting::requiredGemToRevive gems, under a countdown ring with the whole seconds left, and a
// cancel button that appears after min(offer duration, 2) s. Accepting raises
// OnPlayerReviveValidated (the composer rebuilds the level from the note of the death); cancelling
// raises OnPlayerReviveCanceled (the screens move on to the result). The chosen method and the
// seconds left go to the scene storage for the composer's revive report.
// A video that fails or is skipped, or too few gems, leaves the offer open (the ad layer and the
// purchase flow tell the player why). The countdown only shows the time: at its end the display
// stays at 0 with an empty ring and the offer waits for the player's choice.
// Does not: pay or play anything itself (PurchaseSystem and AdsSystem do), or rebuild the level.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace rr {

class RevivePresenter final : public engine::Component {
    RR_COMPONENT(RevivePresenter)
public:
    /// The scene-storage values of "kReviveMethod".
    static constexpr const char* kMethodAds = "ads";
    static constexpr const char* kMethodGem = "gem";
    /// The longest wait before the cancel button shows.
    static constexpr float kMaxCancelDelay = 2.0f;
    /// The counter runs down to this, then the display stays as it is.
    static constexpr float kCounterEnd = -0.5f;

    // Scene data.
    engine::Ref<engine::Button> btnReviveByAds;
    engine::Ref<engine::Button> btnReviveByGem;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<engine::Text> txtReviveGemPrice;
    engine::Ref<engine::Image> imgCountdown;  ///< fill 1 to 0 over the offer
    engine::Ref<engine::Text> txtCountdown;   ///< the whole seconds left

    engine::Event<> OnPlayerReviveValidated;
    engine::Event<> OnPlayerReviveCanceled;

    void Show();
    void Hide();
    bool isShown() const;

    /// The video button: a rewarded video for the revive; the revive if it was watched to the end.
    void ActionBtnReviveByAds();
    /// The gem button: buys a revive with gems; the revive if the purchase succeeded.
    void ActionBtnReviveByGem();
    /// The cancel button.
    void ActionBtnCancel();

    /// The revive granted without asking for its price (the level simulation's answer).
    void Revive() { Validate(); }
    /// The player gave up (the level simulation's answer; the same as the cancel button).
    void Cancel() { ActionBtnCancel(); }

    /// Seconds left in the offer (below 0 once it has run out).
    float reviveCounter() const { return _reviveCounter; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void StartOffer();
    void ShowCountdown();
    void RememberChoice(const char* method) const;
    void Validate();
    engine::Routine ShowCancelAfter(float seconds);

    float _reviveCounter = 0.0f;
    bool _offerStarted = false;
    bool _validated = false;  // a second tap in the same frame must not revive (or pay) twice
    OwnedConnection _reviveByAds;
    OwnedConnection _reviveByGem;
    OwnedConnection _cancel;
};

}  // namespace rr
