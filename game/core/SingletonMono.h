#pragma once
// SingletonMono<T>: the scene single-instance accessor through which services find each other.
//
// Two uses:
// - a base class: `class GameInitialManager : public SingletonMono<GameInitialManager>` (the derived
//   class declares RR_COMPONENT); destroying any such instance clears the cache;
// - a plain locator for any component: `SingletonMono<PlayerData>::Instance()`.
// Instance(): the cached instance while it lives; else the first T found among the active objects
// (several log an error); else a new hidden object with a T, kept across scene switches.
// The cache is also cleared when the application quits, so the next access looks again.
// Does not: make T unique (duplicates stay in the scene), or work without a running engine.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/SingletonSupport.h"

#include <vector>

namespace rr {

template <class T>
class SingletonMono : public engine::Component {
public:
    /// The single T; null only when none is in the scene and T cannot be made (an abstract T).
    static T* Instance();
    /// True when nothing (alive) is cached: the next Instance() looks the scene up again.
    static bool IsNull() { return !cache().instance; }

protected:
    SingletonMono() = default;
    SingletonMono(const SingletonMono&) = default;

    // A derived class that overrides these calls the base version.
    void OnDestroy() override { Clear(); }
    void OnApplicationQuit() override { Clear(); }

private:
    struct Cache {
        engine::Ref<T> instance;
        // Clears the cache when the instance's engine quits; covers the plain-locator use, whose T
        // has no quit hook of ours.
        engine::ScopedConnection quitting;
    };

    static Cache& cache() {
        static Cache c;
        return c;
    }
    static void Clear() {
        Cache& c = cache();
        c.instance = nullptr;
        c.quitting.Disconnect();
    }
    static void Remember(T* instance);
};

template <class T>
T* SingletonMono<T>::Instance() {
    // A Ref reads null once its object is gone, also when an earlier engine was torn down.
    if (T* live = cache().instance.get()) return live;

    const std::vector<T*> found = detail::FindObjectsOfType<T>();
    T* chosen = nullptr;
    if (!found.empty()) {
        chosen = found.front();
        if (found.size() > 1) engine::Log::Error("There is more than one " + TypeNameOf<T>() + " in the scene.");
    } else {
        chosen = detail::CreateInstance<T>(TypeNameOf<T>(), detail::NewInstance::Hidden);
    }
    Remember(chosen);
    return chosen;
}

template <class T>
void SingletonMono<T>::Remember(T* instance) {
    Cache& c = cache();
    c.instance = instance;
    c.quitting = instance ? instance->gameObject().engine().applicationQuitting.AddListener([] { Clear(); })
                          : engine::Connection{};
}

}  // namespace rr
