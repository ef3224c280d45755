#include "engine/physics/Obb.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Added to the absolute rotation terms so that nearly parallel edges, whose cross product is close
// to zero, cannot make a separating axis out of rounding noise.
constexpr float kParallelEpsilon = 1e-6f;

}  // namespace

glm::vec3 Obb::AabbHalfExtents() const {
    const glm::mat3 absAxes(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
    return absAxes * halfExtents;
}

// Separating axis test over the 15 candidate axes of two boxes:
//  - the three face normals of a, then the three of b;
//  - the nine cross products of an edge of a with an edge of b.
// Everything is expressed in a's frame, so a's axes are the unit vectors and r[i][j] is the cosine
// between a's axis i and b's axis j. The boxes are apart exactly when some axis has the distance
// between the centres' projections larger than the sum of the two projected radii.
bool Overlaps(const Obb& a, const Obb& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
        }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    // Axis a_i x b_j. With (i1, i2) the other two axes of a and (j1, j2) the other two of b:
    //   ra = ea[i1] |r[i2][j]| + ea[i2] |r[i1][j]|
    //   rb = eb[j1] |r[i][j2]| + eb[j2] |r[i][j1]|
    //   distance = t[i2] r[i1][j] - t[i1] r[i2][j]
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

// Slab test in the box's own frame: the ray is inside the box between the largest entry distance
// and the smallest exit distance over the three pairs of faces.
bool RayEntersBox(const glm::vec3& origin, const glm::vec3& direction, const Obb& box, RayBoxHit& hit) {
    const glm::vec3 rel = origin - box.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, box.axes[i]);
        const float dir = glm::dot(direction, box.axes[i]);
        const float h = box.halfExtents[i];
        if (std::abs(dir) < 1e-12f) {
            if (std::abs(o) > h) return false;  // runs beside the slab, never inside it
            continue;
        }
        float t0 = (-h - o) / dir;
        float t1 = (h - o) / dir;
        // Entering through the face at -h when moving along +axis, else through the one at +h.
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0.0f || tExit < tEnter) return false;
    hit.distance = tEnter;
    hit.normal = box.axes[enterAxis] * enterSign;
    return true;
}

}  // namespace engine
