/*
 * Feeds progress events into a text label. The listener only stores a target, and each Update
 * moves the shown fraction and the dot clock by the frame's time before rewriting the text.
 */
#include "game/app/LoadingPresenter.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/app/DependenciesAwaitor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace rr {

void LoadingPresenter::Awake() {
    if (txtPercent) txtPercent->text = "Loading ...";
    if (dependenciesAwaitor)
        _progress = dependenciesAwaitor->OnDependenciesProgress.AddListener([this](float p) { UpdateProgress(p); });
}

void LoadingPresenter::OnDestroy() { _progress.Disconnect(); }

void LoadingPresenter::Update() {
    const float dt = engine::Time::deltaTime();
    // The cap stops the climb at the target: from 0.40 a frame of 0.1 s reaches 0.47, or 0.45 if
    // that is the target.
    _currentPercent = std::min(_currentPercent + _percentSpeed * dt, _targetPercent);
    _elapsedTime += dt * _dotAnimSpeed;
    const float dotLimit = std::min(_elapsedTime, static_cast<float>(_maxDotCount));
    std::string dots;
    for (int i = 0; static_cast<float>(i) < dotLimit; ++i) dots += '.';
    // Subtracting keeps the remainder, so the rhythm does not drift. A clock of 1.2 draws two
    // dots.
    if (_elapsedTime > static_cast<float>(_maxDotCount)) _elapsedTime -= static_cast<float>(_maxDotCount);
    if (txtPercent)
        txtPercent->text = fmt::format("Loading ({}%) {} Please wait", static_cast<int>(std::floor(_currentPercent * 100.0f)), dots);
}

void LoadingPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("dependenciesAwaitor", dependenciesAwaitor);
    v.Reference("txtPercent", txtPercent);
}

}  // namespace rr
