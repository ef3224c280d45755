#include "game/ui/gameplay/PausePresenter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>
#include <utility>

namespace rr {

void PausePresenter::ShowIfNeeded() {
    if (canvasPause && !canvasPause->activeSelf()) canvasPause->SetActive(true);
}

void PausePresenter::HideIfNeeded() {
    if (canvasPause && canvasPause->activeSelf()) canvasPause->SetActive(false);
}

void PausePresenter::StartCountdown(std::function<void()> done) {
    if (!countingDown() && txtPause) restingText_ = txtPause->text;
    done_ = std::move(done);
    elapsed_ = 0.0f;
    ShowIfNeeded();
    ShowNumber(kCountdownFrom);
}

void PausePresenter::Update() {
    if (!countingDown()) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float step = countdownStepSeconds > 0.0f ? countdownStepSeconds : 0.0f;
    const int passed = step > 0.0f ? static_cast<int>(std::floor(elapsed_ / step)) : kCountdownFrom;
    if (passed < kCountdownFrom) {
        ShowNumber(kCountdownFrom - passed);
        return;
    }
    std::function<void()> done = std::move(done_);
    StopCountdown();
    done();  // resumes play, which hides the overlay
}

void PausePresenter::OnApplicationPause(bool paused) {
    // Gone again while counting: the player starts the countdown anew when back.
    if (paused && countingDown()) StopCountdown();
}

void PausePresenter::StopCountdown() {
    done_ = nullptr;
    shownNumber_ = 0;
    if (txtPause) txtPause->text = restingText_;
}

void PausePresenter::ShowNumber(int number) {
    if (number == shownNumber_) return;
    shownNumber_ = number;
    if (txtPause) txtPause->text = std::to_string(number);
}

void PausePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasPause", canvasPause);
    v.Reference("txtPause", txtPause);
    v.Field("countdownStepSeconds", countdownStepSeconds);
}

}  // namespace rr
