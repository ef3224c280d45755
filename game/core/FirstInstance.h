#pragma once
// FirstInstance<T>: the rule of the services that are "the first one made": the first T to wake
// takes the place, any later T removes itself, and the place is free again once its holder goes.
//
//   void Awake() override { if (!FirstInstance<T>::Claim(*this)) return; ... }
//   void OnDestroy() override { if (!FirstInstance<T>::Release(*this)) return; ... }
//
// Does not: make a T when there is none, or log (each service says its own line when asked for
// a missing instance).

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace rr {

template <class T>
class FirstInstance {
public:
    /// The holder, or null.
    static T* Get() { return holder().get(); }
    /// Takes the place for `self`; when another live T holds it, removes `self` and returns false.
    static bool Claim(T& self) {
        if (T* first = Get(); first && first != &self) {
            engine::Destroy(self);
            return false;
        }
        holder() = &self;
        return true;
    }
    /// Frees the place if `self` holds it; false when it did not.
    static bool Release(T& self) {
        if (Get() != &self) return false;
        holder() = nullptr;
        return true;
    }

private:
    static engine::Ref<T>& holder() {
        static engine::Ref<T> ref;
        return ref;
    }
};

}  // namespace rr
