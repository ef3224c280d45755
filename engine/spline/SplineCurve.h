#pragma once
// SplineCurve: the centripetal Catmull-Rom curve through a list of points, measured by arc length.
// Centripetal knots keep the curve from looping or overshooting where points are unevenly spaced.
// The ends get mirrored neighbours (2 P0 - P1), so a curve of two points is the straight segment.
// Each segment is kept as a cubic; an arc-length table of kSteps chords per segment maps distances
// to curve parameters.
// Does not: know about orientation (SplinePath adds the roll) or any transform.

#include <glm/glm.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class SplineCurve {
public:
    /// Chords per segment in the arc-length table.
    static constexpr int kSteps = 16;

    /// Recomputes the curve for `points`, reusing its storage.
    void Build(std::span<const glm::vec3> points);

    /// Arc length in the points' units.
    float length() const { return arc_.empty() ? 0.0f : arc_.back(); }
    std::size_t pointCount() const { return pointCount_; }
    /// The point at arc length `distance`: the start below 0, and beyond the end the straight line
    /// along the end tangent. The origin for a curve without points.
    glm::vec3 PointAt(float distance) const;
    /// The unit direction of travel at `distance` (the end tangent beyond the end); +z where the
    /// curve has no direction (no points, or all in one place).
    glm::vec3 TangentAt(float distance) const;
    /// Arc length from the start to control point `index`.
    float DistanceAtPoint(std::size_t index) const;

private:
    struct Cubic {
        glm::vec3 a, b, c, d;  // a + b u + c u^2 + d u^3 for u in [0, 1]
        glm::vec3 At(float u) const { return a + u * (b + u * (c + u * d)); }
        glm::vec3 Slope(float u) const { return b + u * (2.0f * c + u * 3.0f * d); }
    };
    struct Place {
        std::size_t segment;
        float u;
    };
    Place Locate(float distance) const;
    glm::vec3 DirectionOf(std::size_t segment, float u) const;

    std::vector<Cubic> segments_;
    std::vector<float> arc_;  // distance at sample k = segment * kSteps + step; segments * kSteps + 1 entries
    glm::vec3 start_{0.0f};
    glm::vec3 end_{0.0f};
    glm::vec3 endTangent_{0.0f, 0.0f, 1.0f};
    std::size_t pointCount_ = 0;
};

}  // namespace engine
