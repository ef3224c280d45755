#include "game/core/Singleton.h"

#include "game/core/SingletonCproPlain.h"
#include "game/core/UtilitySingleton.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Counts constructions per accessor; each accessor is used with its own Tag so counts stay apart.
template <class Tag>
struct Counted {
    static inline int constructed = 0;
    Counted() { ++constructed; }
    int value = 0;
};

struct UsePlain {
    using T = Counted<UsePlain>;
    static T& Get() { return Singleton<T>::Instance(); }
    static T& GetLower() { return Singleton<T>::Instance(); }
};
struct UseUtility {
    using T = Counted<UseUtility>;
    static T& Get() { return UtilitySingleton<T>::Instance(); }
    static T& GetLower() { return UtilitySingleton<T>::instance(); }
};
struct UseCproPlain {
    using T = Counted<UseCproPlain>;
    static T& Get() { return SingletonCproPlain<T>::Instance(); }
    static T& GetLower() { return SingletonCproPlain<T>::instance(); }
};

template <class Use>
class PlainAccessorTest : public ::testing::Test {};
using PlainAccessors = ::testing::Types<UsePlain, UseUtility, UseCproPlain>;
TYPED_TEST_SUITE(PlainAccessorTest, PlainAccessors);

TYPED_TEST(PlainAccessorTest, MakesOneInstanceOnFirstAccess) {
    using T = typename TypeParam::T;
    T& first = TypeParam::Get();  // process-wide: later runs of this test reuse it, still one
    EXPECT_EQ(T::constructed, 1);
    first.value = 42;
    EXPECT_EQ(&TypeParam::Get(), &first);
    EXPECT_EQ(&TypeParam::GetLower(), &first);
    EXPECT_EQ(TypeParam::Get().value, 42);
    EXPECT_EQ(T::constructed, 1);
}

// The usual form: the class derives from the accessor.
class ResourceCache : public Singleton<ResourceCache> {
public:
    int hits = 0;
};

TEST(SingletonBase, DerivedClassReachesItsOwnInstance) {
    ResourceCache::Instance().hits = 3;
    EXPECT_EQ(ResourceCache::Instance().hits, 3);
}

}  // namespace
}  // namespace rr
