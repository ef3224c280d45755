#pragma once
// SingletonCproPlain<T>: the cross-promotion classes' plain single-instance accessor, the companion
// of SingletonCpro<T>. Behaves as UtilitySingleton<T> with its own instance.

namespace rr {

template <class T>
class SingletonCproPlain {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
    static T& instance() { return Instance(); }

protected:
    SingletonCproPlain() = default;
};

}  // namespace rr
