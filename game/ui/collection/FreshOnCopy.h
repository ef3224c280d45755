#pragma once
// FreshOnCopy<T>: state a component makes for itself at run time (a delegate met at run time, a
// controller built in Awake) that a copy must not share: a copy starts from T's default (null, empty)
// and the copied component builds or is given its own.
// Does not: own anything beyond what T owns.

namespace rr {

template <class T>
class FreshOnCopy {
public:
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }

    T value{};
};

}  // namespace rr
