#pragma once
// SingletonCpro<T>: the cross-promotion classes' own utility single-instance accessor. It behaves
// as UtilitySingletonMono<T> and keeps its own cache.

#include "engine/core/Component.h"
#include "game/core/UtilitySingletonMono.h"

namespace rr {
namespace detail {
struct SingletonCproTag {};
}  // namespace detail

template <class T>
class SingletonCpro : public engine::Component {
public:
    /// The single T (made as "[@<type name>]" when missing); null only for an abstract T.
    static T* Instance() { return Access::Get(); }
    /// As Instance(), but null while the application is not running.
    static T* instance() { return Access::GetWhilePlaying(); }
    static bool IsInstanceValid() { return Access::Valid(); }
    /// Names the cached instance's object after T's type name (nothing when none is cached).
    static void Reset() { Access::RenameToTypeName(); }

protected:
    SingletonCpro() = default;
    SingletonCpro(const SingletonCpro&) = default;

private:
    using Access = detail::UtilityInstance<T, detail::SingletonCproTag>;
};

}  // namespace rr
