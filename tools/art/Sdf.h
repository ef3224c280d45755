#pragma once
// Signed distances of the small shapes the sprites are drawn from, in pixels: negative inside, zero
// on the edge, positive outside. Points are in a picture's own frame (Picture.h: origin at the
// centre, y up). Unions (min), cuts (max with the negated cut) and offsets (d - r: grown and
// rounded by r) keep the value a bound of the true distance, which is all Picture needs.

#include <glm/glm.hpp>

#include <vector>

namespace rr::tool::sdf {

float Circle(glm::vec2 p, glm::vec2 centre, float radius);
/// A rectangle of half size `half` whose corners are rounded by `corner` (at most the smaller half).
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float corner = 0.0f);
/// A stroke from `a` to `b` with round ends, `halfWidth` either side.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
/// A simple polygon (no crossing edges), corners in either order.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
/// A ring of `radius` and `halfWidth` either side, from angle `from` counter-clockwise to `to`
/// (radians; from <= to <= from + 2 pi), with round ends.
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float from, float to);

/// The corners of a star of `points` tips: tips at `outer`, notches at `inner` from the centre,
/// the first tip at `firstTipDegrees` (90: straight up).
std::vector<glm::vec2> StarCorners(glm::vec2 centre, float outer, float inner, int points,
                                   float firstTipDegrees = 90.0f);

inline float Union(float a, float b) {
    return glm::min(a, b);
}
inline float Cut(float shape, float hole) {
    return glm::max(shape, -hole);
}
inline float Intersect(float a, float b) {
    return glm::max(a, b);
}

/// 0 below `edge0`, 1 above `edge1`, smooth between.
inline float Smooth(float edge0, float edge1, float x) {
    return glm::smoothstep(edge0, edge1, x);
}

}  // namespace rr::tool::sdf
