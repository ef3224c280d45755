#include "engine/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRestDistance = 0.5f;  // pixels from an end where the spring comes to rest

// How far past an end the content shows for a finger `over` pixels past it: the resistance at
// first, never as far as a whole viewport.
float Rubber(float over, float view, float resistance) {
    return (1.0f - 1.0f / (over * resistance / view + 1.0f)) * view;
}

}  // namespace

float ScrollMotion::Clamp(float p) const { return std::clamp(p, 0.0f, max_); }

void ScrollMotion::SetRange(float maxPosition, float viewLength) {
    max_ = std::max(0.0f, std::isfinite(maxPosition) ? maxPosition : 0.0f);
    view_ = std::max(1.0f, std::isfinite(viewLength) ? viewLength : 1.0f);
    if (mode_ == Mode::Idle) position_ = Clamp(position_);
    if (mode_ == Mode::Animate) to_ = Clamp(to_);
}

void ScrollMotion::SetPosition(float position) {
    position_ = std::isfinite(position) ? Clamp(position) : 0.0f;
    velocity_ = 0.0f;
    mode_ = Mode::Idle;
}

void ScrollMotion::ScrollBy(float delta) {
    if (!std::isfinite(delta)) return;
    if (mode_ == Mode::Drag) {
        dragRaw_ += delta;
        position_ = Resisted(dragRaw_);
        return;
    }
    SetPosition(Clamp(position_) + delta);
}

void ScrollMotion::AnimateTo(float target, float duration) {
    if (!std::isfinite(target)) return;
    if (!(duration > 0.0f)) {
        SetPosition(target);
        return;
    }
    from_ = position_;
    to_ = Clamp(target);
    duration_ = duration;
    elapsed_ = 0.0f;
    velocity_ = 0.0f;
    mode_ = Mode::Animate;
}

void ScrollMotion::BeginDrag() {
    mode_ = Mode::Drag;
    velocity_ = 0.0f;
    dragRaw_ = Unresisted(position_);
}

void ScrollMotion::DragBy(float delta, float dt) {
    if (mode_ != Mode::Drag) return;
    if (!std::isfinite(delta)) delta = 0.0f;
    const float before = position_;
    dragRaw_ += delta;
    position_ = Resisted(dragRaw_);
    if (dt > 0.0f) {
        // The speed the finger had over the last few frames, not just the last one.
        const float blend = 1.0f - std::exp(-dt / 0.05f);
        velocity_ += ((position_ - before) / dt - velocity_) * blend;
    }
}

void ScrollMotion::EndDrag() {
    if (mode_ != Mode::Drag) return;
    mode_ = Mode::Free;
    if (position_ < 0.0f || position_ > max_) velocity_ = 0.0f;  // past an end it only springs back
}

void ScrollMotion::Step(float dt) {
    if (!(dt > 0.0f)) return;
    if (mode_ == Mode::Animate) {
        elapsed_ = std::min(duration_, elapsed_ + dt);
        const float t = 1.0f - elapsed_ / duration_;
        position_ = to_ + (from_ - to_) * t * t * t;  // cubic ease out
        if (elapsed_ >= duration_) SetPosition(to_);
        return;
    }
    if (mode_ != Mode::Free) return;
    if (position_ < 0.0f) return Spring(0.0f, dt);
    if (position_ > max_) return Spring(max_, dt);
    velocity_ *= std::pow(settings.decelerationRate, dt);
    position_ += velocity_ * dt;
    if (std::fabs(velocity_) < settings.stopSpeed && position_ >= 0.0f && position_ <= max_) {
        velocity_ = 0.0f;
        mode_ = Mode::Idle;
    }
}

// A critically damped spring towards `end`, stepped exactly (stable for any frame time).
void ScrollMotion::Spring(float end, float dt) {
    const float omega = 1.0f / std::max(settings.elasticity, 1e-3f);
    const float x = position_ - end;
    const float decay = std::exp(-omega * dt);
    const float c = velocity_ + omega * x;
    const float nextX = (x + c * dt) * decay;
    velocity_ = (velocity_ - omega * c * dt) * decay;
    position_ = end + nextX;
    const bool crossed = (x > 0.0f) != (nextX > 0.0f);
    if (crossed || (std::fabs(nextX) < kRestDistance && std::fabs(velocity_) < settings.stopSpeed)) SetPosition(end);
}

float ScrollMotion::Resisted(float raw) const {
    if (raw < 0.0f) return -Rubber(-raw, view_, settings.resistance);
    if (raw > max_) return max_ + Rubber(raw - max_, view_, settings.resistance);
    return raw;
}

float ScrollMotion::Unresisted(float shown) const {
    // The inverse of Resisted, for a drag that catches the content while it springs back.
    const auto inverse = [this](float over) {
        const float share = std::min(over / view_, 0.99f);
        return view_ / settings.resistance * (1.0f / (1.0f - share) - 1.0f);
    };
    if (shown < 0.0f) return -inverse(-shown);
    if (shown > max_) return max_ + inverse(shown - max_);
    return shown;
}

}  // namespace engine
