/*
 * Passes calls on a handle to the TweenManager that owns the record. Simple settings are written
 * into the record that Live finds by slot and generation; an empty or stale handle finds none and
 * the call has no effect. Kill, Complete and the timeline calls go to the manager, which checks
 * whether they are allowed. Sequence's own setters delegate to Tween's and differ only in the type
 * they return.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

#include <utility>

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = manager_ ? manager_->Live(*this) : nullptr) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* r = manager_ ? manager_->Live(*this) : nullptr;
    if (!r) return *this;
    // The first seek sets stepped even if the delay is still running, so a waiting tween is
    // refused too. A nested tween's delay is already counted in its sequence's duration.
    if (r->stepped || r->nested) {
        // The delay places the tween in time: it is fixed once the tween moves or joins a sequence.
        Log::Error("Tween.SetDelay: the delay is set before the tween first moves and before it joins a sequence");
        return *this;
    }
    // NaN fails the comparison as negative values do, so both become 0.
    r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* r = manager_ ? manager_->Live(*this) : nullptr) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* r = manager_ ? manager_->Live(*this) : nullptr) r->target = target.instanceId();
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    // A record holds one link, so this replaces the owner link that Start made. For a tween of a
    // field, the field's owner must then live at least as long as `object`.
    if (auto* r = manager_ ? manager_->Live(*this) : nullptr) r->link = object.lifeToken();
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = manager_ ? manager_->Live(*this) : nullptr) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = manager_ ? manager_->Live(*this) : nullptr) r->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    // Also true during the delay and for a tween inside a sequence.
    return manager_ && manager_->Live(*this);
}

void Tween::Kill(bool complete) {
    if (manager_) manager_->KillHandle(*this, complete);
}

void Tween::Complete(bool withCallbacks) {
    if (manager_) manager_->CompleteHandle(*this, withCallbacks);
}

float Tween::Duration() const {
    const auto* r = manager_ ? manager_->Live(*this) : nullptr;
    return r ? static_cast<float>(r->duration) : 0.0f;
}

Sequence& Sequence::Append(Tween tween) {
    // The 0.0 is ignored when appending: AddChild takes the timeline's current end.
    if (manager_) manager_->AddChild(*this, true, 0.0, tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (manager_) manager_->AddChild(*this, false, atSeconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (manager_) manager_->AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (manager_) manager_->AddCallback(*this, true, 0.0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (manager_) manager_->AddCallback(*this, false, atSeconds, std::move(callback));
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    Tween::SetUnscaled(unscaled);
    return *this;
}

Sequence& Sequence::SetTarget(const Object& target) {
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::SetLink(const Object& object) {
    Tween::SetLink(object);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

}  // namespace engine
