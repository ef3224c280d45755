#pragma once
// SplineSpiral: the shape of the SplinePath beside it: a spiral about the path object's z axis.
// Refresh regenerates the path's control points and refreshes the path:
// - P = turns * pointsPerTurn + 1 points (at least 2: no turns make a straight segment along the
//   axis, both points at startAngle)
// - point k lies at angle a = startAngle + 360 * k / pointsPerTurn (minus that when clockwise),
//   at (sin a, -cos a) * radius in x and y (angle 0 is straight below the axis), and at the depth
//   curve's z for u = k / (P - 1)
// - its eulerAngles are (0, 0, a), and it is no orientation anchor
// The depth curve is the straight line through depthStart and depthEnd, each (u, z).
// "Clockwise" is as seen looking along +z (the way the path runs); the path's halfTurnSense is set
// to the spiral's sense, so rolls of exactly half a turn between anchors follow the spiral.
// A spiral whose path has no points yet generates them when it wakes.
// Does not: set orientation anchors (its user marks them) or rebuild meshes.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class SplinePath;

class SplineSpiral final : public Component {
    RR_COMPONENT(SplineSpiral)
public:
    void Fields(FieldVisitor& v) override;
    /// Most control points a spiral makes; beyond it Refresh logs an error and leaves the path as it is.
    static constexpr std::int64_t kMaxPoints = 1 << 16;

    int turns = 1;           ///< full turns, not negative
    int pointsPerTurn = 8;   ///< N, at least 1
    float radius = 1.0f;     ///< local units
    float startAngle = 0.0f; ///< degrees; angle of point 0 about the axis (0: straight down)
    bool clockwise = false;
    glm::vec2 depthStart{0.0f, 0.0f};  ///< (u, z)
    glm::vec2 depthEnd{1.0f, 1.0f};    ///< (u, z)

    /// P, the number of control points Refresh makes (negative fields read as their least values).
    std::int64_t pointCount() const;
    /// z of the depth curve at fraction u (depthStart's z when the line has no extent in u).
    float DepthAt(float u) const;
    /// Regenerates the path's points (see the file comment). Logs an error when there is no
    /// SplinePath beside it or when P is beyond kMaxPoints.
    void Refresh();

protected:
    void Awake() override;

private:
    SplinePath* Path() const;
};

}  // namespace engine
