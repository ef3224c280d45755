/*
 * Launches loaders in a chain of callbacks: StartDependency calls one through its singleton, and
 * that loader's completion sets a flag, may launch the loaders behind it, then adds to the
 * finished count. A separate coroutine polls the flags and turns the two counts into progress, so
 * completions do not report progress themselves. The flags decide when loading is over; the counts
 * just feed the fraction. Adding a loader takes a flag, a StartDependency call at the right link
 * of the chain and a term in AllDependenciesLoaded.
 */
#include "game/app/DependenciesAwaitor.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/app/FirebaseFetcher.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/GachaSystem.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/JsonFileDatabase.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopData.h"
#include "game/data/SpriteDatabase.h"

#include <exception>
#include <string>

namespace rr {

void DependenciesAwaitor::Start() {
    StartDependency<JsonFileDatabase>(&DependenciesAwaitor::_isJsonFileDatabaseLoaded,
                                      &DependenciesAwaitor::OnJsonFileDatabaseLoaded);
    StartDependency<ObjectTemplateDatabase>(&DependenciesAwaitor::_isObjectTemplateDatabaseLoaded);
    StartDependency<AnimationDatabase>(&DependenciesAwaitor::_isAnimationDatabaseLoaded);
    StartDependency<SpriteDatabase>(&DependenciesAwaitor::_isSpriteDatabaseLoaded);
    // Comes after the four launches, so the routine's first reading divides by at least 4.
    StartCoroutine(WatchRoutine());
}

void DependenciesAwaitor::OnJsonFileDatabaseLoaded() {
    StartDependency<FirebaseFetcher>(&DependenciesAwaitor::_isFirebaseRemoteConfigFetched,
                                     &DependenciesAwaitor::OnFirebaseRemoteConfigFetched);
}

void DependenciesAwaitor::OnFirebaseRemoteConfigFetched() {
    StartDependency<MapSettingDatabase>(&DependenciesAwaitor::_isMapSettingDatabaseLoaded,
                                        &DependenciesAwaitor::OnMapSettingDatabaseLoaded);
    StartDependency<ShopData>(&DependenciesAwaitor::_isShopDataLoaded);
    StartDependency<GachaSystem>(&DependenciesAwaitor::_isGachaDataLoaded);
    StartDependency<GameSettingLoader>(&DependenciesAwaitor::_isGameSettingLoaded);
}

void DependenciesAwaitor::OnMapSettingDatabaseLoaded() {
    StartDependency<PlayerData>(&DependenciesAwaitor::_isPlayerDataLoaded);
}

template <class Loader>
void DependenciesAwaitor::StartDependency(Flag flag, FollowUp followUp) {
    const std::string_view name = Loader::kTypeName;
    // Counted before DoStuff, which may call back before it returns; otherwise the finished count
    // could pass the started one.
    ++_nbDependencies;
    OnDependencyStarted.Invoke(name);
    // The loader may outlive this scene's awaitor; a late call back then finds it gone.
    const engine::Ref<DependenciesAwaitor> self(this);
    auto onCompleted = [self, flag, followUp, name](IDependency&) {
        DependenciesAwaitor* awaitor = self.get();
        if (!awaitor) return;
        if (awaitor->*flag) {
            engine::Log::Warning(std::string(name) + " reported its completion again; ignored");
            return;
        }
        // Set before the event and the follow-up, so a repeated call made from inside either one
        // is already ignored.
        awaitor->*flag = true;
        awaitor->OnDependencyCompleted.Invoke(name);
        if (followUp) (awaitor->*followUp)();
        // Added after the follow-up has counted its own loaders. With 4 started and 3 finished,
        // the JSON files' completion first starts the fetcher (5) and then counts itself (4): 4/5
        // while the fetcher waits, not 4/4.
        ++awaitor->_nbCompletedDependencies;
    };
    try {
        SingletonMono<Loader>::Instance()->DoStuff(onCompleted);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(name) + " failed and will not complete: " + e.what());
    }
}

bool DependenciesAwaitor::AllDependenciesLoaded() const {
    return _isJsonFileDatabaseLoaded && _isPlayerDataLoaded && _isFirebaseRemoteConfigFetched && _isShopDataLoaded &&
           _isGachaDataLoaded && _isGameSettingLoaded && _isObjectTemplateDatabaseLoaded &&
           _isAnimationDatabaseLoaded && _isMapSettingDatabaseLoaded && _isSpriteDatabaseLoaded;
}

engine::Routine DependenciesAwaitor::WatchRoutine() {
    for (;;) {
        if (AllDependenciesLoaded()) {
            OnDependenciesProgress.Invoke(1.0f);
            OnAllDependenciesCompleted.Invoke();
            co_return;
        }
        // Example of a fall: 4 of 5 finished gives 0.8; the fetch's end then starts four more, and
        // while those run the value is 5 of 9, about 0.56. Without the casts the integer division
        // would give 0.
        OnDependenciesProgress.Invoke(_nbDependencies == 0 ? 0.0f
                                                           : static_cast<float>(_nbCompletedDependencies) /
                                                                 static_cast<float>(_nbDependencies));
        co_await _checkLoadingPeriod;
    }
}

}  // namespace rr
