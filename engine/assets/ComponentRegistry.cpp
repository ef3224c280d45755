/*
 * Keeps the table from component type names to factories and fills it with the engine's own
 * components. Each registration pairs a type with a reader that copies JSON members from a
 * ComponentFields into the component. Readers start from the values the component already has, so
 * an absent member keeps its default, and a bad one throws through Fail with its JSON path. Checks
 * on a member come after its read, and those that compare several members come after all of them.
 * A member that no reader asks for counts as unread, so a new field needs a read here before
 * templates may use it.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineSpiral.h"
#include "engine/spline/SplineTraveller.h"
#include "engine/ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A list of two finite numbers; nullopt when `v` is anything else.
std::optional<glm::vec2> Vec2Of(const nlohmann::json& v) {
    // Exactly two numbers are taken: [1, 2] passes, while [1], [1, 2, 3] and [1, "2"] give
    // nullopt.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    glm::vec2 value;
    for (int i = 0; i < 2; ++i) {
        const double d = v[static_cast<std::size_t>(i)].get<double>();
        // Checked as a double before narrowing, because a value such as 1e39 is finite as a double
        // but beyond the range of a float.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        value[i] = static_cast<float>(d);
    }
    return value;
}

void ReadVec2(ComponentFields& f, std::string_view key, glm::vec2& out) {
    // Member marks the key as read, so it is not reported again as unknown.
    const nlohmann::json* v = f.Member(key);
    if (!v) return;
    const std::optional<glm::vec2> value = Vec2Of(*v);
    // Fail does not return, so the dereference below is reached only with a value.
    if (!value) f.Fail(key, "must be a list of 2 numbers");
    out = *value;
}

// The limit is tested even when the member is absent, so a default below `least` fails too. `out`
// changes only after the test has passed.
void ReadIntAtLeast(ComponentFields& f, std::string_view key, int& out, int least) {
    std::int32_t value = out;
    f.Read(key, value);
    if (value < least) f.Fail(key, "must be at least " + std::to_string(least));
    out = value;
}

// "points": a list of [x, y].
void ReadShapePoints(ComponentFields& f, std::vector<glm::vec2>& out) {
    const nlohmann::json* v = f.Member("points");
    if (!v) return;
    if (!v->is_array()) f.Fail("points", "must be a list of [x, y] points");
    // Built aside and moved into `out` at the end, so a bad point leaves the old list whole. An
    // empty list is accepted and clears the points.
    std::vector<glm::vec2> points;
    for (const nlohmann::json& item : *v) {
        const std::optional<glm::vec2> point = Vec2Of(item);
        // All earlier items were pushed, so the size is the index of the failing one: for [[0, 0],
        // [1]] the message says point 1.
        if (!point) f.Fail("points", "point " + std::to_string(points.size()) + " must be a list of 2 numbers");
        points.push_back(*point);
    }
    out = std::move(points);
}

// "controlPoints": a list of {"position", "eulerAngles", "orientationAnchor"}, each member optional.
void ReadControlPoints(ComponentFields& f, SplinePath& path) {
    const nlohmann::json* v = f.Member("controlPoints");
    if (!v) return;
    if (!v->is_array()) f.Fail("controlPoints", "must be a list of control points");
    std::vector<SplineControlPoint> points;
    for (std::size_t i = 0; i < v->size(); ++i) {
        // The entry gets its own pointer, so an error in the third point's position is reported
        // under ".../controlPoints/2/position".
        ComponentFields entry((*v)[i], f.source(), f.PointerTo("controlPoints") + "/" + std::to_string(i));
        SplineControlPoint point;
        entry.Read("position", point.position);
        entry.Read("eulerAngles", point.eulerAngles);
        entry.Read("orientationAnchor", point.orientationAnchor);
        // Has to follow the three reads, since it rejects whatever they did not ask for. Nested
        // entries are checked here because the outer fields only know that "controlPoints" was
        // read.
        entry.RejectUnread();
        points.push_back(point);
    }
    // The path is touched only once every entry has been read without error. The list replaces the
    // points already there; an absent member returned earlier and keeps them.
    path.ClearControlPoints();
    for (const SplineControlPoint& point : points) path.AddControlPoint(point);
}

}  // namespace

// Assignment replaces a factory already registered under the name, so the last registration wins.
void ComponentRegistry::Register(std::string typeName, Factory make) { factories_[std::move(typeName)] = std::move(make); }

// The pointer leads into factories_ and is not a copy, so it must not outlive the registry. An
// unknown name gives null, which the caller has to test.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) const {
    const auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> out;
    for (const auto& entry : factories_) out.push_back(entry.first);
    return out;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    constexpr float kMax = std::numeric_limits<float>::max();

    registry.Register<BoxCollider>([](BoxCollider& c, ComponentFields& f) {
        f.Read("center", c.center);
        f.Read("size", c.size);
        // Tests the component after the read, so the limit also covers a default size. Zero is
        // allowed on each axis.
        if (c.size.x < 0.0f || c.size.y < 0.0f || c.size.z < 0.0f) f.Fail("size", "must not be negative");
        f.Read("isTrigger", c.isTrigger);
    });

    registry.Register<Rigidbody>([](Rigidbody& c, ComponentFields& f) {
        // min() is the smallest positive normal float, not the most negative one, so a mass of 0
        // is rejected while tiny masses pass.
        f.ReadInRange("mass", c.mass, std::numeric_limits<float>::min(), kMax);
        f.ReadInRange("drag", c.drag, 0.0f, kMax);
        f.ReadInRange("angularDrag", c.angularDrag, 0.0f, kMax);
        f.Read("useGravity", c.useGravity);
        f.Read("isKinematic", c.isKinematic);
        // Accepts the names listed here or the enumeration's number; a new enumerator needs a name
        // in this list to be written by name.
        f.ReadEnum("interpolation", c.interpolation,
                   {{"None", Interpolation::None}, {"Interpolate", Interpolation::Interpolate},
                    {"Extrapolate", Interpolation::Extrapolate}});
        f.ReadEnum("collisionDetectionMode", c.collisionDetectionMode,
                   {{"Discrete", CollisionDetection::Discrete}, {"Continuous", CollisionDetection::Continuous}});
    });

    registry.Register<AudioSource>([](AudioSource& c, ComponentFields& f) {
        // Volume and loop sit behind setters, so each is read into a local that starts at the
        // current value. An absent member then just sets the same value again.
        float volume = c.volume();
        f.ReadInRange("volume", volume, 0.0f, 1.0f);
        c.setVolume(volume);
        bool loop = c.loop();
        f.Read("loop", loop);
        c.setLoop(loop);
    });

    registry.Register<MeshRenderer>([](MeshRenderer& c, ComponentFields& f) {
        PrimitiveType primitive = c.primitive();
        f.ReadEnum("primitive", primitive,
                   {{"None", PrimitiveType::None},
                    {"Box", PrimitiveType::Box},
                    {"RoundedBox", PrimitiveType::RoundedBox},
                    {"Sphere", PrimitiveType::Sphere},
                    {"Tube", PrimitiveType::Tube},
                    {"Quad", PrimitiveType::Quad}});
        c.setPrimitive(primitive);
        f.ReadColor("color", c.color);
        f.Read("emission", c.emission);
        // Written as a negated range so that a NaN, for which every comparison is false, would
        // fail as well.
        if (!(c.emission >= 0.0f && c.emission <= 1.0f)) f.Fail("emission", "must be 0 to 1");
        f.Read("glowSize", c.glowSize);
        if (!(c.glowSize >= 0.0f && c.glowSize <= 100.0f)) f.Fail("glowSize", "must be 0 to 100");
        f.ReadColor("glowColor", c.glowColor);
    });

    registry.Register<SpriteRenderer>([](SpriteRenderer& c, ComponentFields& f) {
        f.Read("sprite", c.sprite);
        ReadVec2(f, "size", c.size);
        if (c.size.x < 0.0f || c.size.y < 0.0f) f.Fail("size", "must not be negative");
        f.ReadColor("color", c.color);
    });

    registry.Register<ParticleSystem>([](ParticleSystem& c, ComponentFields& f) {
        f.Read("burstCount", c.burstCount);
        // The reads above and below limit floats through ReadInRange, which has no integer form,
        // so the count is tested by hand.
        if (c.burstCount < 0 || c.burstCount > 1000) f.Fail("burstCount", "must be 0 to 1000");
        f.ReadInRange("lifetime", c.lifetime, 0.01f, 60.0f);
        f.ReadInRange("startSpeed", c.startSpeed, 0.0f, 1000.0f);
        f.ReadInRange("startSize", c.startSize, 0.0f, 100.0f);
        f.ReadInRange("coneAngle", c.coneAngle, 0.0f, 180.0f);
        f.ReadInRange("gravity", c.gravity, -1000.0f, 1000.0f);
        f.ReadInRange("drag", c.drag, 0.0f, 100.0f);
        f.ReadColor("startColor", c.startColor);
        f.ReadColor("endColor", c.endColor);
    });

    registry.Register<SplinePath>([](SplinePath& c, ComponentFields& f) {
        // Comes before Refresh, as does the half-turn sense, so that the refresh works on the
        // final points and sense.
        ReadControlPoints(f, c);
        std::int32_t sense = c.halfTurnSense();
        f.Read("halfTurnSense", sense);
        // Only the two signs are accepted; 0 fails like any other number. The test comes before
        // the setter, so a bad value never reaches the path.
        if (sense != 1 && sense != -1) f.Fail("halfTurnSense", "must be 1 or -1");
        c.setHalfTurnSense(sense);
        c.Refresh();
    });

    registry.Register<SplineSpiral>([](SplineSpiral& c, ComponentFields& f) {
        ReadIntAtLeast(f, "turns", c.turns, 0);
        // At least 1, while turns may be 0.
        ReadIntAtLeast(f, "pointsPerTurn", c.pointsPerTurn, 1);
        f.ReadInRange("radius", c.radius, 0.0f, kMax);
        f.Read("startAngle", c.startAngle);
        f.Read("clockwise", c.clockwise);
        ReadVec2(f, "depthStart", c.depthStart);
        ReadVec2(f, "depthEnd", c.depthEnd);
        // The two ends are compared after both reads, since either may come from the default. The
        // error goes to depthEnd if the template gives it, otherwise to depthStart: with only
        // depthStart given and its x equal to the default end's x, depthStart is named.
        if (c.depthStart.x == c.depthEnd.x)
            f.Fail(f.Has("depthEnd") ? "depthEnd" : "depthStart",
                   "the depth curve's two ends need different fractions u");
        // Runs after the reads because pointCount() is asked of the component itself. The error is
        // placed at "turns", whichever member made the count too large.
        if (c.pointCount() > SplineSpiral::kMaxPoints)
            f.Fail("turns", "makes more than " + std::to_string(SplineSpiral::kMaxPoints) + " control points");
    });

    registry.Register<SplineTraveller>([](SplineTraveller& c, ComponentFields& f) {
        f.ReadReference("path", c.path);
        f.Read("relativePosition", c.relativePosition);
    });

    registry.Register<SplineShape>([](SplineShape& c, ComponentFields& f) {
        // Uses the same two-number rule as ReadVec2, applied to each item of the list.
        ReadShapePoints(f, c.points);
        f.Read("closed", c.closed);
    });

    registry.Register<SplineMeshGenerator>([](SplineMeshGenerator& c, ComponentFields& f) {
        f.ReadReference("shapeInput", c.shapeInput);
        f.ReadReference("pathInput", c.pathInput);
        f.Read("autoRebuild", c.autoRebuild);
        f.ReadInRange("segmentsPerUnit", c.segmentsPerUnit, 0.0f, 1000.0f);
    });

    // Comes last, so a UI component registered under a name used above would replace that entry.
    RegisterUiComponents(registry);
}

}  // namespace engine
