#pragma once
// DependenciesAwaitor: the loading scene's conductor. Before the first frame it starts the ten
// loaders the game needs in their dependency order, each one when what it needs is done:
//   JsonFileDatabase, ObjectTemplateDatabase, AnimationDatabase, SpriteDatabase at once;
//   FirebaseFetcher after the JSON files (it waits for the remote-configuration fetch);
//   MapSettingDatabase, ShopData, GachaSystem, GameSettingLoader after the fetch (they read remote
//   values);
//   PlayerData after the map settings.
// It counts what has started and what has finished and reports progress at once and then every
// 0.25 s; when every loader's flag is set it reports 1 and raises OnAllDependenciesCompleted, once.
// Because loaders are discovered as the chain unfolds, the reported fraction can fall.
// A loader that never calls back keeps the loading waiting; there is no time limit. A loader whose
// DoStuff throws is logged with its error and never completes; the loaders that do not depend on
// it still start.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string_view>

namespace rr {

class DependenciesAwaitor final : public engine::Component {
    RR_COMPONENT(DependenciesAwaitor)

public:
    /// The fraction of started loaders that have finished, 0 to 1.
    engine::Event<float> OnDependenciesProgress;
    /// Raised once, right after the final progress of 1.
    engine::Event<> OnAllDependenciesCompleted;
    /// The type name of each loader as it starts and as it completes (before the loaders its
    /// completion starts), for tools and diagnostics.
    engine::Event<std::string_view> OnDependencyStarted;
    engine::Event<std::string_view> OnDependencyCompleted;

    std::int32_t nbDependencies() const { return _nbDependencies; }
    std::int32_t nbCompletedDependencies() const { return _nbCompletedDependencies; }
    /// Every loader's flag is set.
    bool AllDependenciesLoaded() const;

protected:
    void Start() override;

private:
    using Flag = bool DependenciesAwaitor::*;
    using FollowUp = void (DependenciesAwaitor::*)();

    template <class Loader>
    void StartDependency(Flag flag, FollowUp followUp = nullptr);

    void OnJsonFileDatabaseLoaded();
    void OnFirebaseRemoteConfigFetched();
    void OnMapSettingDatabaseLoaded();

    engine::Routine WatchRoutine();

    bool _isJsonFileDatabaseLoaded = false;
    bool _isPlayerDataLoaded = false;
    bool _isFirebaseRemoteConfigFetched = false;
    bool _isShopDataLoaded = false;
    bool _isGachaDataLoaded = false;
    bool _isGameSettingLoaded = false;
    bool _isObjectTemplateDatabaseLoaded = false;
    bool _isAnimationDatabaseLoaded = false;
    bool _isMapSettingDatabaseLoaded = false;
    bool _isSpriteDatabaseLoaded = false;
    std::int32_t _nbDependencies = 0;
    std::int32_t _nbCompletedDependencies = 0;
    engine::WaitForSeconds _checkLoadingPeriod{0.25f};
};

}  // namespace rr
