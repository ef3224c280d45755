#pragma once
// DefaultObjectPool<T>: an ObjectPool whose copies are reset (IReusable::ResetProperties) each time
// they are handed out, after being shown, so a recycled copy behaves like a fresh one.

#include "game/gameplay/pool/IReusable.h"
#include "game/gameplay/pool/ObjectPool.h"

namespace rr {

template <class T>
class DefaultObjectPool : public ObjectPool<T> {
public:
    using ObjectPool<T>::ObjectPool;

    T* attainReusable() override {
        T* t = ObjectPool<T>::attainReusable();
        if (t) static_cast<IReusable*>(t)->ResetProperties();
        return t;
    }
};

}  // namespace rr
