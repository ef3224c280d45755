/*
 * Registers the spline components so that templates can fill them, adding hooks for what plain
 * field reading cannot cover: lists of points, and checks that involve several fields. The list
 * readers build a local vector first and touch the component only once every entry has passed.
 * They count on Fail not returning, since the code after a failed check uses the value as if it
 * were valid.
 */
#include "engine/spline/SplineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineSpiral.h"
#include "engine/spline/SplineTraveller.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Far more than any cross-section needs; the mesh has a ring of vertices per point.
constexpr std::size_t kMaxShapePoints = 1024;

// A list of two numbers within a template's range; nullopt when `v` is anything else.
std::optional<glm::vec2> Vec2Of(const nlohmann::json& v) {
    // Exactly two numbers: [1, 2, 3] and [1, "2"] are both refused.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    glm::vec2 value;
    for (int i = 0; i < 2; ++i) {
        // Checked as a double, before narrowing to float could lose the range. NaN needs the
        // isfinite test, because it compares false with any limit.
        const double d = v[static_cast<std::size_t>(i)].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxTemplateNumber) return std::nullopt;
        value[i] = static_cast<float>(d);
    }
    return value;
}

// "points": a list of [x, y].
void ReadShapePoints(ComponentFields& f, std::vector<glm::vec2>& out) {
    // A missing member keeps the component's points, while an empty list replaces them with none.
    const nlohmann::json* v = f.Member("points");
    if (!v) return;
    if (!v->is_array()) f.Fail("points", "must be a list of [x, y] points");
    if (v->size() > kMaxShapePoints) f.Fail("points", "has more than " + std::to_string(kMaxShapePoints) + " points");
    std::vector<glm::vec2> points;
    for (const nlohmann::json& item : *v) {
        // The number in the message is the entry's index from zero, as each earlier entry added
        // one point: [[0, 0], [1]] names point 1.
        const std::optional<glm::vec2> point = Vec2Of(item);
        if (!point)
            f.Fail("points", "point " + std::to_string(points.size()) + " must be a list of 2 numbers, each within ±1000000");
        points.push_back(*point);
    }
    out = std::move(points);
}

// "controlPoints": a list of {"position", "eulerAngles", "orientationAnchor"}, each member optional.
void ReadControlPoints(ComponentFields& f, SplinePath& path) {
    const nlohmann::json* v = f.Member("controlPoints");
    if (!v) return;
    if (!v->is_array()) f.Fail("controlPoints", "must be a list of control points");
    // As many as the largest spiral makes.
    if (v->size() > static_cast<std::size_t>(SplineSpiral::kMaxPoints))
        f.Fail("controlPoints", "has more than " + std::to_string(SplineSpiral::kMaxPoints) + " control points");
    std::vector<SplineControlPoint> points;
    for (std::size_t i = 0; i < v->size(); ++i) {
        // Each entry gets its own reader with an extended pointer, so an error in the third one is
        // reported under controlPoints/2.
        ComponentFields entry((*v)[i], f.source(), f.PointerTo("controlPoints") + "/" + std::to_string(i));
        SplineControlPoint point;
        entry.Read("position", point.position);
        entry.Read("eulerAngles", point.eulerAngles);
        entry.Read("orientationAnchor", point.orientationAnchor);
        // Has to follow the three reads, or the members they take would count as unread.
        entry.RejectUnread();
        points.push_back(point);
    }
    // The list replaces the path's points as a whole rather than adding to them.
    path.ClearControlPoints();
    for (const SplineControlPoint& point : points) path.AddControlPoint(point);
}

}  // namespace

void RegisterSplineComponents(ComponentRegistry& registry) {
    registry.Register<SplinePath>([](SplinePath& c, ComponentFields& f) {
        ReadControlPoints(f, c);
        // Starts from the current value, so a template without the field keeps it; the check comes
        // before the setter, which then gets only 1 or -1.
        std::int32_t sense = c.halfTurnSense();
        f.Read("halfTurnSense", sense);
        if (sense != 1 && sense != -1) f.Fail("halfTurnSense", "must be 1 or -1");
        c.setHalfTurnSense(sense);
        // Comes last, so that it sees both the new points and the new sense.
        c.Refresh();
    });
    // This hook reads nothing itself and expects the fields to be filled in already.
    registry.Register<SplineSpiral>([](SplineSpiral& c, ComponentFields& f) {
        // Named after the end the template gave.
        if (c.depthStart.x == c.depthEnd.x)
            f.Fail(f.Has("depthEnd") ? "depthEnd" : "depthStart", "the depth curve's two ends need different fractions u");
        // The count is worked out from the component, so it is checked here and reported under
        // turns; exactly kMaxPoints still passes.
        if (c.pointCount() > SplineSpiral::kMaxPoints)
            f.Fail("turns", "makes more than " + std::to_string(SplineSpiral::kMaxPoints) + " control points");
    });
    registry.Register<SplineTraveller>();
    registry.Register<SplineShape>([](SplineShape& c, ComponentFields& f) { ReadShapePoints(f, c.points); });
    registry.Register<SplineMeshGenerator>();
}

}  // namespace engine
