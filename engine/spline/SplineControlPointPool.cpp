/*
 * Recycles control points through a list of idle ones. Take pops the last idle point or allocates
 * one, and resets a recycled point as it leaves, so Give can store points with stale values.
 * SetMinimum only records its number until Reset fills the list, while SetThreshold trims at once.
 */
#include "engine/spline/SplineControlPointPool.h"

namespace engine {

SplineControlPointPool& SplineControlPointPool::Shared() {
    static SplineControlPointPool pool;
    return pool;
}

std::unique_ptr<SplineControlPoint> SplineControlPointPool::Take() {
    std::unique_ptr<SplineControlPoint> point;
    if (idle_.empty()) {
        point = std::make_unique<SplineControlPoint>();
        ++made_;
    } else {
        point = std::move(idle_.back());
        idle_.pop_back();
        *point = SplineControlPoint{};
    }
    ++outstanding_;
    return point;
}

void SplineControlPointPool::Give(std::unique_ptr<SplineControlPoint> point) {
    if (!point) return;
    // Points this pool never handed out may be given to it too, so the count stops at zero instead
    // of wrapping round.
    if (outstanding_ > 0) --outstanding_;
    if (idle_.size() < cap()) idle_.push_back(std::move(point));
}

void SplineControlPointPool::Clear() { idle_.clear(); }

void SplineControlPointPool::Reset() {
    idle_.reserve(cap());  // room for every point it may keep: giving one back never grows the list
    while (idle_.size() < minimum_) {
        idle_.push_back(std::make_unique<SplineControlPoint>());
        ++made_;
    }
}

void SplineControlPointPool::SetMinimum(std::size_t minimum) { minimum_ = minimum; }

void SplineControlPointPool::SetThreshold(std::size_t threshold) {
    threshold_ = threshold;
    TrimTo(cap());
}

void SplineControlPointPool::TrimTo(std::size_t count) {
    if (idle_.size() > count) idle_.resize(count);
}

}  // namespace engine
