/*
 * Builds and combines axis-aligned boxes held as a centre and half-sizes. Growing and transforming
 * both work on the lowest and highest corners and go back through FromMinMax, so its rounding
 * correction applies to each result.
 */
#include "engine/render/Bounds.h"

#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    // Sorting each axis lets callers pass any two opposite corners and keeps the extents from
    // being negative.
    const glm::vec3 lo = glm::min(min, max);
    const glm::vec3 hi = glm::max(min, max);
    Bounds b{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    // Rounding can leave centre - extents a hair inside lo (or centre + extents inside hi); widen the
    // extents by the last bits so that the box really holds both corners.
    for (int axis = 0; axis < 3; ++axis) {
        float& e = b.extents[axis];
        while (b.center[axis] - e > lo[axis] || b.center[axis] + e < hi[axis])
            e = std::nextafter(e, std::numeric_limits<float>::infinity());
    }
    return b;
}

// Both corners are computed from the old box before the assignment replaces it.
void Bounds::Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

// Points on the faces count as inside.
bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 lo = min();
    const glm::vec3 hi = max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix) {
    const glm::vec3 lo = local.min();
    const glm::vec3 hi = local.max();
    glm::vec3 outLo(0.0f);
    glm::vec3 outHi(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks one axis: 5 is binary 101, so it takes hi.x, lo.y and hi.z.
        const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const glm::vec3 q(matrix * glm::vec4(p, 1.0f));
        // The first corner replaces the zero start values; otherwise a box spanning 5 to 7 would
        // be stretched to reach 0.
        outLo = corner == 0 ? q : glm::min(outLo, q);
        outHi = corner == 0 ? q : glm::max(outHi, q);
    }
    return Bounds::FromMinMax(outLo, outHi);
}

}  // namespace engine
