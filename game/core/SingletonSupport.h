#pragma once
// What the single-instance accessors share: a component type's display name, whether the accessor
// may make a T itself, the lookup of T components and the making of a new one.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rr {

/// A class that declares RR_COMPONENT itself (not one it inherits from a base).
template <class T>
concept DeclaredComponent = requires { typename T::ThisComponent; } && std::is_same_v<typename T::ThisComponent, T>;

/// A component type an accessor can add to a new object: concrete, declared and default-constructible.
template <class T>
concept CreatableComponent = DeclaredComponent<T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>;

namespace detail {
/// The class name without namespaces, from a typeid name ("rr::SongData" -> "SongData").
std::string SimpleClassName(const char* typeidName);
}  // namespace detail

/// T's type name as logs and object names show it: its RR_COMPONENT name, else its class name
/// (abstract bases such as a song-data base class have no RR_COMPONENT).
template <class T>
const std::string& TypeNameOf() {
    static const std::string name = [] {
        if constexpr (DeclaredComponent<T>)
            return std::string(T::kTypeName);
        else
            return detail::SimpleClassName(typeid(T).name());
    }();
    return name;
}

namespace detail {

/// T components on the active loaded objects of the current engine, in creation order. An object
/// waiting for the end of the frame to be destroyed still counts, as it still works until then.
template <class T>
std::vector<T*> FindObjectsOfType() {
    return engine::Engine::current().FindObjectsOfType<T>();
}

/// How an accessor makes its own T when the scene has none.
enum class NewInstance {
    Visible,  ///< an ordinary object in the active scene
    Hidden,   ///< made by code for its own use: never saved, and kept across scene switches like any
              ///< run-wide service
};

/// A new object named `objectName` with a T on it, or null with an error line when T cannot be made
/// (an abstract T has to be in the scene).
template <class T>
T* CreateInstance(std::string objectName, NewInstance kind) {
    if constexpr (CreatableComponent<T>) {
        engine::GameObject& object = engine::GameObject::Create(std::move(objectName));
        if (kind == NewInstance::Hidden) {
            object.setHidden(true);
            engine::DontDestroyOnLoad(object);
        }
        return &object.AddComponent<T>();
    } else {
        (void)objectName;
        (void)kind;
        engine::Log::Error("Cannot create an instance of " + TypeNameOf<T>() +
                           ": it is not a concrete component. Put one in the scene.");
        return nullptr;
    }
}

}  // namespace detail
}  // namespace rr
