#pragma once
// MathUtils: geometry helpers over the shared random generator (OpUtils).

#include <glm/vec3.hpp>

namespace rr {

class MathUtils {
public:
    /// A point at distance |r| from the origin. The direction comes from three RandFloat() values
    /// minus 0.5 (a point of the unit cube, normalised), so it is not uniform on the sphere.
    static glm::vec3 GetRandomPointOnSphere(float r);
};

}  // namespace rr
