#include "engine/spline/SplineShape.h"

#include "engine/core/Fields.h"

#include <cstddef>

namespace engine {

bool SplineShape::FacesRightOfTravel() const {
    if (!closed) return false;
    // Counter-clockwise loops (positive area, x right, y up) have their outside on the right.
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % points.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    return twiceArea >= 0.0f;
}

void SplineShape::Normals(std::vector<glm::vec2>& out) const {
    out.assign(points.size(), glm::vec2(0.0f));
    const std::size_t n = points.size();
    if (n < 2) {
        for (glm::vec2& normal : out) normal = glm::vec2(0, 1);
        return;
    }
    const float side = FacesRightOfTravel() ? 1.0f : -1.0f;
    const std::size_t edges = closed ? n : n - 1;
    for (std::size_t e = 0; e < edges; ++e) {
        const glm::vec2 d = points[(e + 1) % n] - points[e];
        const float len = glm::length(d);
        if (len < 1e-9f) continue;
        const glm::vec2 normal = side * glm::vec2(d.y, -d.x) / len;
        out[e] += normal;
        out[(e + 1) % n] += normal;
    }
    for (glm::vec2& normal : out) {
        const float len = glm::length(normal);
        // A point whose edges cancel (a hairpin) or have no length keeps the up direction.
        normal = len > 1e-6f ? normal / len : glm::vec2(0, 1);
    }
}

// The points are a list of [x, y]: see RegisterSplineComponents.
void SplineShape::Fields(FieldVisitor& v) { v.Field("closed", closed); }

}  // namespace engine
