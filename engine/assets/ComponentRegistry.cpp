#include "engine/assets/ComponentRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <limits>
#include <utility>

namespace engine {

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
}

}  // namespace engine
