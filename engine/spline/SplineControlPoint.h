#pragma once
// The spline facility: paths through control points (Catmull-Rom curves with an orientation),
// spirals that generate a path's points, travellers that ride a path, and a generator that sweeps
// a cross-section along a path into a mesh. Control points come from a shared pool so that paths
// rebuilt every level allocate nothing once warmed up.
// Does not: draw (MeshRenderer shows the swept mesh), animate travellers by itself, or edit paths
// interactively.

#include <glm/glm.hpp>

namespace engine {

/// One point a path runs through.
struct SplineControlPoint {
    glm::vec3 position{0.0f};     ///< in the path object's local space
    glm::vec3 eulerAngles{0.0f};  ///< degrees; z is the roll about the path at this point
    /// Only anchors steer the roll: the path turns from each anchor's roll to the next one's.
    bool orientationAnchor = false;
};

}  // namespace engine
