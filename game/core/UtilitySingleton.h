#pragma once
// UtilitySingleton<T>: the utility flavour of the plain single-instance accessor. Instance and
// instance are the same lazily made T (parameterless constructor, first access); it is a separate
// instance from Singleton<T>'s.

namespace rr {

template <class T>
class UtilitySingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
    static T& instance() { return Instance(); }

protected:
    UtilitySingleton() = default;
};

}  // namespace rr
