/*
 * Winds a platform along a spiral and finds the runner's place and turn on it. SetLength drives
 * the build in a fixed order: the spiral lays out the control points, the loop writes their rolls,
 * the path refreshes from them, and the mesh is swept along the result. ComputeSnapTransform then
 * moves the shared traveller along that path. Awake and the first note must both come before
 * SetLength, which needs the recorded path angles and the note's turns per unit.
 */
#include "game/gameplay/map/TwistedMapPlatform.h"

#include "engine/core/Fields.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineSpiral.h"
#include "engine/spline/SplineTraveller.h"
#include "game/song/NoteData.h"

#include <algorithm>
#include <cmath>

namespace rr {

void TwistedMapPlatform::Fields(engine::FieldVisitor& v) {
    IMapPlatform::Fields(v);
    v.Reference("splineTraveller", splineTraveller);
    v.Reference("splinePath", splinePath);
    v.Reference("splineShape", splineShape);
    v.Reference("platformTrigger", platformTrigger);
    v.Reference("meshGenerator", meshGenerator);
    v.Field("platformSpawnDelta", platformSpawnDelta);
}

void TwistedMapPlatform::Awake() {
    if (splinePath) {
        _splineEulerAngles = splinePath->transform().localEulerAngles();
        if (!splinePath->initialized()) splinePath->Initialize();
    }
    // Automatic rebuilding is switched off so that the mesh is rebuilt by SetLength, once the path
    // is complete.
    if (meshGenerator) meshGenerator->autoRebuild = false;
}

void TwistedMapPlatform::SetZPosition(float zPosition) {
    glm::vec3 p = transform().localPosition();
    p.z = zPosition;
    transform().setLocalPosition(p);
}

void TwistedMapPlatform::SetLength(float length) {
    if (splinePath) {
        if (auto* spiral = splinePath->gameObject().GetComponent<engine::SplineSpiral>()) {
            const float circlesPerZ = firstNoteData ? firstNoteData->twistedCirclesPerZ : 0.0f;
            // Only whole turns are made: 0.05 circles per unit over a length of 50 gives 2.5, so 2
            // turns. Without a first note there are none.
            spiral->turns = static_cast<int>(std::floor(circlesPerZ * length));
            spiral->depthStart = {0.0f, 0.0f};
            spiral->depthEnd = {1.0f, length};
            spiral->Refresh();

            // The roll of each point: upside down in the path's own space (the path is turned over),
            // so the runner is upright at every full turn and upside down at every half turn.
            const int n = std::max(spiral->pointsPerTurn, 1);
            // The lower bounds of 1 keep the divisions and remainders below from dividing by zero.
            const int half = std::max(n / 2, 1);
            const auto& points = splinePath->controlPoints();
            const int count = static_cast<int>(points.size());
            for (int i = 0; i < count; ++i) {
                engine::SplineControlPoint& point = *points[static_cast<std::size_t>(i)];
                float roll = 180.0f;
                // With 8 points per turn, half is 4: point 4 gets roll 360, point 12 gets 0, and
                // points 0, 8 and 16 keep 180. A roll of 360 and one of 0 are the same
                // orientation, reached from 180 by turning opposite ways.
                if ((i + half) % n == 0) {
                    point.orientationAnchor = true;
                    roll = i / half == 1 ? 360.0f : 0.0f;
                }
                if (i % n == 0 || i == count - 1) point.orientationAnchor = true;
                point.eulerAngles = {point.eulerAngles.x, point.eulerAngles.y, roll};
            }
        }
        splinePath->Refresh();
        // Puts back the turn recorded in Awake; before Awake has run this would set the path's
        // angles to zero.
        splinePath->transform().setLocalEulerAngles(_splineEulerAngles);
    }
    if (meshGenerator) {
        meshGenerator->shapeInput = splineShape;
        meshGenerator->pathInput = splinePath;
        meshGenerator->Rebuild();
    }
    SizeAlongZ(platformTrigger, length, length / 2.0f);
}

float TwistedMapPlatform::GetLength() const {
    if (!splinePath || splinePath->controlPoints().empty()) return 0.0f;
    const auto& points = splinePath->controlPoints();
    const engine::Transform& t = splinePath->transform();
    // The absolute value keeps the length positive even when the path's turn makes it run towards
    // negative z.
    return std::fabs(t.TransformPoint(points.back()->position).z - t.TransformPoint(points.front()->position).z);
}

void TwistedMapPlatform::ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                                              glm::vec3& position, glm::vec3& eulerAngle) {
    const float length = GetLength();
    if (!splineTraveller || length <= 0.0f) {
        position = worldSpacePosition;
        eulerAngle = worldSpaceEulerAngle;
        return;
    }
    const float z = transform().InverseTransformPoint(worldSpacePosition).z;
    // A point 12.5 into a length of 50 gives 0.25. Points before the near end are held at 0, while
    // nothing here caps those past the far end.
    splineTraveller->relativePosition = std::max(z / length, 0.0f);
    splineTraveller->Refresh();
    const glm::vec3 at = splineTraveller->transform().position();
    // Only x and y come from the path; the caller's depth is kept, so snapping never moves the
    // runner forward or back.
    position = {at.x, at.y, worldSpacePosition.z};
    eulerAngle = splineTraveller->transform().eulerAngles();
}

void TwistedMapPlatform::ResetProperties() {
    IMapPlatform::ResetProperties();
    if (platformTrigger) platformTrigger->setEnabled(true);
}

}  // namespace rr
