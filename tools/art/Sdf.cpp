/*
 * Computes signed distances for a few basic shapes, which callers combine into larger ones, and
 * the corner list of a star for use as a polygon. The functions keep no state, so each result
 * depends on the arguments alone.
 */
#include "tools/art/Sdf.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace rr::tool::sdf {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Measures to a box shrunk by `corner`, then grows the result back, which rounds the corners. With
// half (24, 7), corner 5 and p 30 to the right of the centre, q is (11, -2), giving 11 + 0 - 5 =
// 6.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float corner) {
    const glm::vec2 q = glm::abs(p - centre) - half + corner;
    return glm::length(glm::max(q, 0.0f)) + glm::min(glm::max(q.x, q.y), 0.0f) - corner;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // A stroke of no length would divide by zero; it becomes a dot around `a`.
    const float along = glm::dot(ba, ba) > 0.0f ? glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * along) - halfWidth;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // The nearest edge gives the distance; crossings of a ray to the left give the side.
    if (v.empty()) return 1e9f;
    float nearest = glm::dot(p - v[0], p - v[0]);
    float side = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const float len2 = glm::dot(e, e);
        const glm::vec2 b = len2 > 0.0f ? w - e * glm::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : w;
        nearest = glm::min(nearest, glm::dot(b, b));
        const bool above = p.y >= v[i].y;
        const bool below = p.y < v[j].y;
        const bool left = e.x * w.y > e.y * w.x;
        // The two cases are edges running up and down, so either winding works. A corner level
        // with p counts as below it, so a crossing there is not counted twice.
        if ((above && below && left) || (!above && !below && !left)) side = -side;
    }
    return side * std::sqrt(nearest);
}

float Arc(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float from, float to) {
    const glm::vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x);
    // Brings the angle into [from, from + turn). With an arc from 75 to 360 degrees, a point at 30
    // becomes 390, past `to`, and is measured to the nearer round end.
    const float turn = glm::two_pi<float>();
    while (angle < from) angle += turn;
    while (angle >= from + turn) angle -= turn;
    if (angle <= to) return std::fabs(glm::length(d) - radius) - halfWidth;
    const glm::vec2 start = centre + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 end = centre + radius * glm::vec2(std::cos(to), std::sin(to));
    return glm::min(glm::length(p - start), glm::length(p - end)) - halfWidth;
}

std::vector<glm::vec2> StarCorners(glm::vec2 centre, float outer, float inner, int points, float firstTipDegrees) {
    std::vector<glm::vec2> corners;
    const float step = glm::pi<float>() / static_cast<float>(points);
    // Even steps are tips, odd ones notches: five points from 90 degrees give a tip at 90, a notch
    // at 126, a tip at 162.
    for (int i = 0; i < points * 2; ++i) {
        const float angle = glm::radians(firstTipDegrees) + step * static_cast<float>(i);
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return corners;
}

}  // namespace rr::tool::sdf
