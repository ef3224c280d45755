#pragma once
// Singleton<T>: the plain single-instance accessor for classes that are not components
// (the resource loader manager). The instance is made with T's parameterless constructor on first
// access and lives until the program ends. T may derive from Singleton<T> or be any class.
// Does not: reset between engines; the instance is process-wide.

namespace rr {

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;  // made on first access; thread-safe initialisation
        return instance;
    }

protected:
    Singleton() = default;
};

}  // namespace rr
