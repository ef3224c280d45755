#pragma once
// ComponentRegistry: how object templates make components. Maps a component type name (the
// "type" of a template's component entry, the class's RR_COMPONENT name) to a function that adds
// the component to an object and reads its fields. The engine registers its own components
// (RegisterEngineComponents); the game registers its own on the same registry.
// Every entry may also carry "enabled": false, which the template reader applies to any component.
// Main thread only.

#include "engine/assets/ComponentFields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    /// Adds the component to the object and reads its fields; throws AssetError (through
    /// ComponentFields) on a bad field.
    using Factory = std::function<Component&(GameObject&, ComponentFields&)>;

    /// Adds or replaces the factory of a type name.
    void Register(std::string typeName, Factory make);
    /// Registers T under its type name: AddComponent<T>(), then `read` for its fields (none without).
    template <class T>
        requires std::is_base_of_v<Component, T>
    void Register(std::function<void(T&, ComponentFields&)> read = {});

    /// The factory of a type name, or null.
    const Factory* Find(std::string_view typeName) const;
    bool Contains(std::string_view typeName) const { return Find(typeName) != nullptr; }
    /// Every registered type name, sorted.
    std::vector<std::string> typeNames() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

/// The engine's components and their template fields:
///   BoxCollider  center, size (lists of 3 numbers; size not negative), isTrigger
///   Rigidbody    mass (above 0), drag, angularDrag (not negative), useGravity, isKinematic,
///                interpolation (None, Interpolate, Extrapolate), collisionDetectionMode
///                (Discrete, Continuous); enumerations by name or number
///   AudioSource  volume (0 to 1), loop; the clip is set by code
///   MeshRenderer primitive (None, Box, RoundedBox, Sphere, Tube, Quad; by name or number), color
///                (3 or 4 numbers from 0 to 1; alpha 1 when left out)
///   SpriteRenderer sprite (a sprite's name), size ([width, height], not negative), color (as above)
///   SplinePath   controlPoints (a list of {position, eulerAngles: lists of 3 numbers,
///                orientationAnchor}), halfTurnSense (1 or -1); the curve is computed at once
///   SplineSpiral turns (0 or more), pointsPerTurn (1 or more), radius (not negative), startAngle
///                (degrees), clockwise, depthStart, depthEnd ([u, z]; different u); at most
///                SplineSpiral::kMaxPoints points
///   SplineTraveller path (the path of an object of the tree, SplinePath), relativePosition
///   SplineShape  points (a list of [x, y]), closed
///   SplineMeshGenerator shapeInput, pathInput (paths of objects of the tree, with a SplineShape and a
///                SplinePath), autoRebuild, segmentsPerUnit (0 to 1000)
///   and the user-interface components (engine/ui/UiComponents.h)
void RegisterEngineComponents(ComponentRegistry& registry);

template <class T>
    requires std::is_base_of_v<Component, T>
void ComponentRegistry::Register(std::function<void(T&, ComponentFields&)> read) {
    Register(std::string(T::kTypeName), [read = std::move(read)](GameObject& object, ComponentFields& fields) -> Component& {
        T& component = object.AddComponent<T>();
        if (read) read(component, fields);
        return component;
    });
}

}  // namespace engine
