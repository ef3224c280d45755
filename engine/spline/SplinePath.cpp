/*
 * Turns pooled control points into a curve plus a list of roll anchors, and answers queries from
 * those two alone. Refresh builds the curve first, because each anchor is stored at the arc length
 * the curve reports for its point. A query scales its relative position to a distance, then reads
 * point, tangent or roll there. Edited points therefore have no effect until the next Refresh.
 */
#include "engine/spline/SplinePath.h"

#include "engine/core/Transform.h"
#include "engine/spline/SplineControlPointPool.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The step from roll `from` to roll `to` the short way round, in (-180, 180]; an exact half turn
// goes in `sense`.
float ShortTurn(float from, float to, int sense) {
    // fmod keeps the sign of the difference, so both ends need folding: from 350 to 10 gives -340,
    // then 20; from 10 to 350 gives 340, then -20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    // The tolerance catches half turns that rounding has moved slightly off 180, which would
    // otherwise pick their direction by chance.
    if (std::fabs(std::fabs(delta) - 180.0f) < 1e-3f) delta = 180.0f * static_cast<float>(sense);
    return delta;
}

}  // namespace

// The curve and anchors are copied as computed, and adding points leaves them alone, so a copy of
// an initialized path needs no Refresh. The scratch positions are left out because Refresh refills
// them.
SplinePath::SplinePath(const SplinePath& other)
    : Component(other),
      curve_(other.curve_),
      anchors_(other.anchors_),
      revision_(other.revision_),
      halfTurnSense_(other.halfTurnSense_),
      initialized_(other.initialized_) {
    points_.reserve(other.points_.size());
    for (const auto& point : other.points_) AddControlPoint(*point);
}

SplinePath::~SplinePath() { ClearControlPoints(); }

void SplinePath::Initialize() {
    if (!initialized_) Refresh();
}

SplineControlPoint& SplinePath::AddControlPoint(const SplineControlPoint& values) {
    points_.push_back(SplineControlPointPool::Shared().Take());
    *points_.back() = values;
    return *points_.back();
}

void SplinePath::ClearControlPoints() {
    SplineControlPointPool& pool = SplineControlPointPool::Shared();
    for (auto& point : points_) pool.Give(std::move(point));
    points_.clear();
}

void SplinePath::SetControlPointCount(std::size_t count) {
    ClearControlPoints();
    for (std::size_t i = 0; i < count; ++i) AddControlPoint();
}

void SplinePath::Refresh() {
    positions_.clear();
    for (const auto& point : points_) positions_.push_back(point->position);
    curve_.Build(positions_);

    anchors_.clear();
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (!points_[i]->orientationAnchor) continue;
        const float z = points_[i]->eulerAngles.z;
        // Rolls accumulate instead of wrapping: anchors at 0, 120, 240 and 0 degrees are stored as
        // 0, 120, 240 and 360, so the last step goes on turning rather than unwinding.
        const float roll =
            anchors_.empty() ? z : anchors_.back().roll + ShortTurn(anchors_.back().roll, z, halfTurnSense_);
        anchors_.push_back(Anchor{curve_.DistanceAtPoint(i), roll});
    }
    ++revision_;
    initialized_ = true;
}

float SplinePath::DistanceOf(float relative) const { return std::max(relative, 0.0f) * curve_.length(); }

float SplinePath::RollAtDistance(float distance) const {
    if (anchors_.empty()) return 0.0f;
    // Written so that a NaN distance takes the first anchor's roll: it compares false with all.
    if (!(distance > anchors_.front().distance)) return anchors_.front().roll;
    if (distance >= anchors_.back().distance) return anchors_.back().roll;
    const auto next = std::upper_bound(anchors_.begin(), anchors_.end(), distance,
                                       [](float d, const Anchor& a) { return d < a.distance; });
    // Anchors out of order (or NaN among them) can still leave no anchor on either side.
    if (next == anchors_.end()) return anchors_.back().roll;
    if (next == anchors_.begin()) return anchors_.front().roll;
    const Anchor& b = *next;
    const Anchor& a = *(next - 1);
    const float span = b.distance - a.distance;
    // Anchors at distances 2 and 6 with rolls 0 and 90 give t = 0.25 and a roll of 22.5 at
    // distance 3.
    const float t = span > 0.0f ? (distance - a.distance) / span : 1.0f;
    return a.roll + (b.roll - a.roll) * t;
}

float SplinePath::RollAt(float relative) const { return RollAtDistance(DistanceOf(relative)); }

glm::vec3 SplinePath::LocalPointAt(float relative) const { return curve_.PointAt(DistanceOf(relative)); }

glm::quat SplinePath::LocalRotationAt(float relative) const {
    const float distance = DistanceOf(relative);
    const glm::quat base = LookRotation(curve_.TangentAt(distance), glm::vec3(0, 1, 0));
    // The roll is multiplied on the right so that it turns about the frame's own forward axis; on
    // the left it would turn about the object's z.
    return base * glm::angleAxis(glm::radians(RollAtDistance(distance)), glm::vec3(0, 0, 1));
}

glm::vec3 SplinePath::WorldPointAt(float relative) const { return transform().TransformPoint(LocalPointAt(relative)); }

glm::quat SplinePath::WorldRotationAt(float relative) const {
    return transform().rotation() * LocalRotationAt(relative);
}

}  // namespace engine
