#include "engine/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

// Hermite form of the centripetal Catmull-Rom segment from p1 to p2 (Barry and Goldman's pyramid,
// written as end tangents scaled to the segment's knot interval).
void Tangents(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, glm::vec3& m1,
              glm::vec3& m2) {
    const float d01 = std::sqrt(glm::length(p1 - p0));
    const float d12 = std::sqrt(glm::length(p2 - p1));
    const float d23 = std::sqrt(glm::length(p3 - p2));
    m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
}

}  // namespace

void SplineCurve::Build(std::span<const glm::vec3> points) {
    segments_.clear();
    arc_.clear();
    pointCount_ = points.size();
    start_ = points.empty() ? glm::vec3(0.0f) : points.front();
    end_ = points.empty() ? glm::vec3(0.0f) : points.back();
    endTangent_ = glm::vec3(0, 0, 1);
    if (points.size() < 2) return;

    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 p1 = points[i];
        const glm::vec3 p2 = points[i + 1];
        Cubic cubic{p1, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
        if (glm::length(p2 - p1) > kTiny) {
            // A missing or coincident neighbour is mirrored through the segment's end.
            glm::vec3 p0 = i > 0 ? points[i - 1] : 2.0f * p1 - p2;
            glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.0f * p2 - p1;
            if (glm::length(p1 - p0) <= kTiny) p0 = 2.0f * p1 - p2;
            if (glm::length(p3 - p2) <= kTiny) p3 = 2.0f * p2 - p1;
            glm::vec3 m1, m2;
            Tangents(p0, p1, p2, p3, m1, m2);
            cubic = Cubic{p1, m1, -3.0f * p1 - 2.0f * m1 + 3.0f * p2 - m2, 2.0f * p1 + m1 - 2.0f * p2 + m2};
        }
        // A segment between coincident points stays a point (zero tangents, zero length).
        segments_.push_back(cubic);
    }

    arc_.push_back(0.0f);
    for (const Cubic& cubic : segments_) {
        glm::vec3 previous = cubic.At(0.0f);
        for (int step = 1; step <= kSteps; ++step) {
            const glm::vec3 next = cubic.At(static_cast<float>(step) / kSteps);
            arc_.push_back(arc_.back() + glm::length(next - previous));
            previous = next;
        }
    }
    // The direction the path leaves in: the last segment that has one.
    for (std::size_t s = segments_.size(); s-- > 0;) {
        const glm::vec3 slope = segments_[s].Slope(1.0f);
        if (glm::length(slope) > kTiny) {
            endTangent_ = glm::normalize(slope);
            break;
        }
    }
}

SplineCurve::Place SplineCurve::Locate(float distance) const {
    const float s = std::clamp(distance, 0.0f, length());
    // The last table entry at or before s, but never the final one (it starts no chord).
    const auto next = std::upper_bound(arc_.begin(), arc_.end(), s);
    const std::size_t k = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(next - arc_.begin() - 1, 0)),
                                   arc_.size() - 2);
    const float span = arc_[k + 1] - arc_[k];
    const std::size_t segment = k / kSteps;
    const float u0 = static_cast<float>(k % kSteps) / kSteps;
    const float u1 = u0 + 1.0f / kSteps;
    if (span <= 0.0f) return Place{segment, u0};
    // The curve's speed varies along a chord, so the parameter in proportion to the distance is only
    // a first guess; two Newton steps on the distance from the chord's start settle it.
    const Cubic& cubic = segments_[segment];
    const glm::vec3 from = cubic.At(u0);
    const float want = s - arc_[k];
    float u = u0 + (u1 - u0) * std::clamp(want / span, 0.0f, 1.0f);
    for (int i = 0; i < 2; ++i) {
        const float speed = glm::length(cubic.Slope(u));
        if (speed <= kTiny) break;
        u = std::clamp(u - (glm::length(cubic.At(u) - from) - want) / speed, u0, u1);
    }
    return Place{segment, u};
}

glm::vec3 SplineCurve::DirectionOf(std::size_t segment, float u) const {
    const glm::vec3 slope = segments_[segment].Slope(u);
    if (glm::length(slope) > kTiny) return glm::normalize(slope);
    const glm::vec3 chord = segments_[segment].At(1.0f) - segments_[segment].At(0.0f);
    return glm::length(chord) > kTiny ? glm::normalize(chord) : endTangent_;
}

glm::vec3 SplineCurve::PointAt(float distance) const {
    if (segments_.empty()) return start_;
    if (distance > length()) return end_ + endTangent_ * (distance - length());
    const Place place = Locate(distance);
    return segments_[place.segment].At(place.u);
}

glm::vec3 SplineCurve::TangentAt(float distance) const {
    if (segments_.empty() || distance >= length()) return endTangent_;
    const Place place = Locate(distance);
    return DirectionOf(place.segment, place.u);
}

float SplineCurve::DistanceAtPoint(std::size_t index) const {
    if (arc_.empty()) return 0.0f;
    return arc_[std::min(index * kSteps, arc_.size() - 1)];
}

}  // namespace engine
