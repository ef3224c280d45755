#pragma once
// UtilitySingletonMono<T>: the single-instance accessor of utility components (the main-thread
// dispatcher, the file downloader). T may derive from it or be any component.
// Instance(): the cached T while it lives; else the first T found among the active objects; else a
// new visible object "[@<type name>]" with a T. No error for duplicates, no clearing on quit.
// Does not: keep the object across scene switches (T does that itself when it wants to).

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/core/SingletonSupport.h"

#include <vector>

namespace rr {
namespace detail {

/// One cached utility instance per T and per accessor family (Tag).
template <class T, class Tag>
struct UtilityInstance {
    static engine::Ref<T>& cached() {
        static engine::Ref<T> ref;
        return ref;
    }

    static T* Get() {
        if (T* live = cached().get()) return live;
        const std::vector<T*> found = FindObjectsOfType<T>();
        T* chosen = !found.empty() ? found.front()
                                   : CreateInstance<T>("[@" + TypeNameOf<T>() + "]", NewInstance::Visible);
        cached() = chosen;
        return chosen;
    }

    /// Like Get, but none while the application is not running (no engine).
    static T* GetWhilePlaying() { return engine::Application::isPlaying() ? Get() : nullptr; }

    static bool Valid() { return static_cast<bool>(cached()); }

    static void RenameToTypeName() {
        if (T* live = cached().get()) live->gameObject().setName(TypeNameOf<T>());
    }
};

struct UtilitySingletonMonoTag {};

}  // namespace detail

template <class T>
class UtilitySingletonMono : public engine::Component {
public:
    /// The single T (made when missing); null only for an abstract T that no scene holds.
    static T* Instance() { return Access::Get(); }
    /// As Instance(), but null while the application is not running.
    static T* instance() { return Access::GetWhilePlaying(); }
    /// Whether a live instance is cached.
    static bool IsInstanceValid() { return Access::Valid(); }
    /// Names the cached instance's object after T's type name (nothing when none is cached).
    static void Reset() { Access::RenameToTypeName(); }

protected:
    UtilitySingletonMono() = default;
    UtilitySingletonMono(const UtilitySingletonMono&) = default;

private:
    using Access = detail::UtilityInstance<T, detail::UtilitySingletonMonoTag>;
};

}  // namespace rr
