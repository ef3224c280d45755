#pragma once
// ModulePtr<T>: sole ownership of an object of a module that the owner does not include. The engine
// owns the physics world, the input, the audio device, the asset and preference stores and the
// tween manager this way: those modules include core, so core only declares their classes, and
// each module makes its object (where the class is whole) together with the way to destroy it.
// Does not: share, copy, or make anything itself.

#include <memory>

namespace engine {

template <class T>
struct ModuleDeleter {
    void (*destroy)(T*) = nullptr;  ///< set where T is whole; never called on null
    void operator()(T* object) const { destroy(object); }
};

template <class T>
using ModulePtr = std::unique_ptr<T, ModuleDeleter<T>>;

/// Takes over `object`; called in the module that defines T.
template <class T>
ModulePtr<T> AdoptModule(std::unique_ptr<T> object) {
    return ModulePtr<T>(object.release(), ModuleDeleter<T>{[](T* p) { std::default_delete<T>{}(p); }});
}

}  // namespace engine
