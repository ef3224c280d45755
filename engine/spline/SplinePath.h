#pragma once
// SplinePath: a curve through ordered control points in its object's local space, with an
// orientation along it. Positions along the path are relative, 0 to 1 by arc length; below 0 reads
// the start, beyond 1 the path goes on straight along its last tangent.
//
// Orientation at a place on the path:
// - forward is the curve's tangent; up at roll 0 is as close to the object's +y as forward allows
//   (a path running straight along y has no such up; the frame there is LookRotation's fallback)
// - the roll about forward comes from the orientation anchors only: from each anchor's
//   eulerAngles.z to the next one's, linearly by arc length, the short way round; before the first
//   anchor and after the last the roll holds; no anchors, no roll
// - two consecutive anchors exactly 180 degrees apart turn in halfTurnSense (a spiral sets its own
//   sense, so that a marker riding the spiral rolls with it turn after turn)
//
// The points come from SplineControlPointPool::Shared() and go back there when the path drops them
// (ClearControlPoints, SetControlPointCount) or is destroyed. After editing points, call Refresh.
// Does not: watch its points for changes or draw itself.

#include "engine/core/Component.h"
#include "engine/spline/SplineControlPoint.h"
#include "engine/spline/SplineCurve.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SplinePath final : public Component {
    RR_COMPONENT(SplinePath)
public:
    using ControlPoints = std::vector<std::unique_ptr<SplineControlPoint>>;

    SplinePath() = default;
    /// Copies every point (into points of its own, from the pool) and the computed curve.
    SplinePath(const SplinePath& other);
    SplinePath& operator=(const SplinePath&) = delete;
    /// Gives the points back to the pool.
    ~SplinePath() override;

    /// True once the curve has been computed (Initialize or Refresh).
    bool initialized() const { return initialized_; }
    /// Computes the curve from the points it has, unless it was done already.
    void Initialize();

    /// In order along the path; edit the points through these, then Refresh.
    const ControlPoints& controlPoints() const { return points_; }
    /// Appends a point taken from the pool, with the given values.
    SplineControlPoint& AddControlPoint(const SplineControlPoint& values = {});
    /// Gives every point back to the pool.
    void ClearControlPoints();
    /// Gives the points back and takes `count` fresh ones (default values).
    void SetControlPointCount(std::size_t count);

    /// Recomputes the curve and the roll after the points changed.
    void Refresh();
    /// Bumped by every Refresh, so users can tell that the path changed.
    std::uint64_t revision() const { return revision_; }

    /// Arc length in local units.
    float length() const { return curve_.length(); }
    glm::vec3 LocalPointAt(float relative) const;
    glm::quat LocalRotationAt(float relative) const;
    glm::vec3 WorldPointAt(float relative) const;
    glm::quat WorldRotationAt(float relative) const;
    /// The roll about the path at a relative position, in degrees (as accumulated along the path,
    /// so it may leave [0, 360)).
    float RollAt(float relative) const;

    /// Which way a 180-degree step between anchors turns: +1 towards larger angles, -1 towards smaller.
    int halfTurnSense() const { return halfTurnSense_; }
    void setHalfTurnSense(int sense) { halfTurnSense_ = sense < 0 ? -1 : 1; }

protected:
    void Awake() override { Initialize(); }

private:
    struct Anchor {
        float distance;  // arc length of the anchor point
        float roll;      // degrees, accumulated from the first anchor
    };
    float DistanceOf(float relative) const;
    float RollAtDistance(float distance) const;

    ControlPoints points_;
    SplineCurve curve_;
    std::vector<Anchor> anchors_;
    std::vector<glm::vec3> positions_;  // scratch for Refresh, kept for its storage
    std::uint64_t revision_ = 0;
    int halfTurnSense_ = 1;
    bool initialized_ = false;
};

}  // namespace engine
