#pragma once
// IPool<T>: a pool of copies of one object template. Users take a copy with attainReusable, place
// and use it, and give it back with releaseReusable; idle copies stay hidden.

#include <cstdint>

namespace rr {

template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    /// A copy, shown: an idle one if any (the one released first), else a new one.
    virtual T* attainReusable() = 0;
    /// maxPoolSize times: take a copy and give it straight back.
    virtual void warmUp() = 0;
    /// Gives a copy back: kept hidden while fewer than maxPoolSize - 1 are idle, destroyed otherwise.
    virtual void releaseReusable(T* t) = 0;
    virtual void setMaxPoolSize(std::int32_t size) = 0;
    virtual std::int32_t getMaxPoolSize() const = 0;
};

}  // namespace rr
