#include "engine/spline/SplineSpiral.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

std::int64_t SplineSpiral::pointCount() const {
    const std::int64_t count = static_cast<std::int64_t>(std::max(turns, 0)) * std::max(pointsPerTurn, 1) + 1;
    return std::max<std::int64_t>(count, 2);
}

float SplineSpiral::DepthAt(float u) const {
    const float du = depthEnd.x - depthStart.x;
    if (std::fabs(du) < 1e-9f) return depthStart.y;
    return depthStart.y + (u - depthStart.x) * (depthEnd.y - depthStart.y) / du;
}

SplinePath* SplineSpiral::Path() const { return gameObject().GetComponent<SplinePath>(); }

void SplineSpiral::Awake() {
    if (SplinePath* path = Path(); path && path->controlPoints().empty()) Refresh();
}

void SplineSpiral::Refresh() {
    SplinePath* path = Path();
    if (!path) {
        Log::Error("SplineSpiral on \"" + gameObject().name() + "\" has no SplinePath beside it");
        return;
    }
    const std::int64_t count = pointCount();
    if (count > kMaxPoints) {
        Log::Error("SplineSpiral on \"" + gameObject().name() + "\" would make " + std::to_string(count) +
                   " control points, more than " + std::to_string(kMaxPoints));
        return;
    }
    const int perTurn = std::max(pointsPerTurn, 1);
    const float sense = clockwise ? -1.0f : 1.0f;
    path->setHalfTurnSense(clockwise ? -1 : 1);
    path->ClearControlPoints();
    for (std::int64_t k = 0; k < count; ++k) {
        // Without turns both points sit at the start angle: a straight segment along the axis.
        const std::int64_t step = turns > 0 ? k : 0;
        // Whole turns do not move a point around the axis, so its place comes from the angle within
        // its turn (far points keep their precision).
        const float withinTurn =
            startAngle + sense * 360.0f * static_cast<float>(step % perTurn) / static_cast<float>(perTurn);
        const float angle = withinTurn + sense * 360.0f * static_cast<float>(step / perTurn);
        const float a = glm::radians(withinTurn);
        const float u = static_cast<float>(k) / static_cast<float>(count - 1);
        SplineControlPoint point;
        point.position = glm::vec3(std::sin(a) * radius, -std::cos(a) * radius, DepthAt(u));
        point.eulerAngles = glm::vec3(0.0f, 0.0f, angle);
        path->AddControlPoint(point);
    }
    path->Refresh();
}

void SplineSpiral::Fields(FieldVisitor& v) {
    // Each within the most points a spiral makes; their product is checked when it is registered.
    v.Range("turns", turns, 0, static_cast<int>(kMaxPoints));
    v.Range("pointsPerTurn", pointsPerTurn, 1, static_cast<int>(kMaxPoints));
    v.Range("radius", radius, 0.0f, 1e6f);
    v.Field("startAngle", startAngle);
    v.Field("clockwise", clockwise);
    v.Field("depthStart", depthStart);
    v.Field("depthEnd", depthEnd);
}

}  // namespace engine
