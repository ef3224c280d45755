#include "engine/assets/ComponentRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// A list of two finite numbers.
void ReadVec2(ComponentFields& f, std::string_view key, glm::vec2& out) {
    const nlohmann::json* v = f.Member(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        f.Fail(key, "must be a list of 2 numbers");
    glm::vec2 value;
    for (int i = 0; i < 2; ++i) {
        const double d = (*v)[static_cast<std::size_t>(i)].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) f.Fail(key, "is out of range");
        value[i] = static_cast<float>(d);
    }
    out = value;
}

}  // namespace

void ComponentRegistry::Register(std::string typeName, Factory make) { factories_[std::move(typeName)] = std::move(make); }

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
        if (c.size.x < 0.0f || c.size.y < 0.0f || c.size.z < 0.0f) f.Fail("size", "must not be negative");
        f.Read("isTrigger", c.isTrigger);
    });

    registry.Register<Rigidbody>([](Rigidbody& c, ComponentFields& f) {
        f.ReadInRange("mass", c.mass, std::numeric_limits<float>::min(), kMax);
        f.ReadInRange("drag", c.drag, 0.0f, kMax);
        f.ReadInRange("angularDrag", c.angularDrag, 0.0f, kMax);
        f.Read("useGravity", c.useGravity);
        f.Read("isKinematic", c.isKinematic);
        f.ReadEnum("interpolation", c.interpolation,
                   {{"None", Interpolation::None}, {"Interpolate", Interpolation::Interpolate},
                    {"Extrapolate", Interpolation::Extrapolate}});
        f.ReadEnum("collisionDetectionMode", c.collisionDetectionMode,
                   {{"Discrete", CollisionDetection::Discrete}, {"Continuous", CollisionDetection::Continuous}});
    });

    registry.Register<AudioSource>([](AudioSource& c, ComponentFields& f) {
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
                   {{"None", PrimitiveType::None}, {"Box", PrimitiveType::Box}, {"RoundedBox", PrimitiveType::RoundedBox},
                    {"Sphere", PrimitiveType::Sphere}, {"Tube", PrimitiveType::Tube}, {"Quad", PrimitiveType::Quad}});
        c.setPrimitive(primitive);
        f.ReadColor("color", c.color);
    });

    registry.Register<SpriteRenderer>([](SpriteRenderer& c, ComponentFields& f) {
        f.Read("sprite", c.sprite);
        ReadVec2(f, "size", c.size);
        if (c.size.x < 0.0f || c.size.y < 0.0f) f.Fail("size", "must not be negative");
        f.ReadColor("color", c.color);
    });
}

}  // namespace engine
