#pragma once
// ComponentRegistry: how object templates make components. Maps a component type name (the
// "type" of a template's component entry, the class's RR_COMPONENT name) to a function that adds
// the component to an object and reads its fields: the fields the class declares (its Fields,
// engine/core/Fields.h), then whatever an entry's own reader adds (members no plain declaration
// can say: lists of records, values set through a setter, side effects on the object).
// Each engine module registers its own components (RegisterUiComponents, ...; all of them at once:
// RegisterEngineComponents in engine/EngineComponents.h); the game registers its own on the same
// registry. Every entry may also carry "enabled": false, which the template reader applies to any
// component.
// Main thread only.

#include "engine/core/ComponentFields.h"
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
    /// Registers T under its type name: AddComponent<T>(), its declared Fields read from the
    /// template, then `read` for anything else (nothing without).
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

template <class T>
    requires std::is_base_of_v<Component, T>
void ComponentRegistry::Register(std::function<void(T&, ComponentFields&)> read) {
    Register(std::string(T::kTypeName), [read = std::move(read)](GameObject& object, ComponentFields& fields) -> Component& {
        T& component = object.AddComponent<T>();
        TemplateFieldReader declared(fields);
        static_cast<Component&>(component).Fields(declared);
        if (read) read(component, fields);
        return component;
    });
}

}  // namespace engine
