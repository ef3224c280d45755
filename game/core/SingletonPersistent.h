#pragma once
// SingletonPersistent<T>: a single-instance accessor that insists on exactly one T.
// Instance(): the cached T while it lives. Otherwise, with exactly one T among the active objects,
// that one (its object renamed after T); with none, or with several (whose objects are all
// destroyed at the end of the frame), a new object named after T with a T.
// SetInstance() replaces the cached instance. T may derive from it or be any component.
// Does not: keep the object across scene switches.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/SingletonSupport.h"

#include <vector>

namespace rr {

template <class T>
class SingletonPersistent : public engine::Component {
public:
    /// The single T; null only when T cannot be made (an abstract T without exactly one in the scene).
    static T* Instance();
    /// Makes `value` the instance (null forgets it).
    static void SetInstance(T* value) { cached() = value; }

protected:
    SingletonPersistent() = default;
    SingletonPersistent(const SingletonPersistent&) = default;

private:
    static engine::Ref<T>& cached() {
        static engine::Ref<T> ref;
        return ref;
    }
};

template <class T>
T* SingletonPersistent<T>::Instance() {
    if (T* live = cached().get()) return live;

    const std::vector<T*> found = detail::FindObjectsOfType<T>();
    if (found.size() == 1) {
        found.front()->gameObject().setName(TypeNameOf<T>());
        cached() = found.front();
        return found.front();
    }
    for (T* duplicate : found) engine::Destroy(duplicate->gameObject());
    T* made = detail::CreateInstance<T>(TypeNameOf<T>(), detail::NewInstance::Visible);
    cached() = made;
    return made;
}

}  // namespace rr
