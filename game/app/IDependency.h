#pragma once
// IDependency: a loader the loading scene waits for (a resource database, the remote-configuration
// fetch, the catalogues, the player data). DoStuff starts its work; the loader calls onCompleted,
// with itself, exactly once when the work is done — possibly before DoStuff returns.

#include <functional>

namespace rr {

class IDependency {
public:
    using OnCompleted = std::function<void(IDependency&)>;

    virtual ~IDependency() = default;
    virtual void DoStuff(OnCompleted onCompleted) = 0;
};

}  // namespace rr
