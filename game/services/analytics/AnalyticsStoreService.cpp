#include "game/services/analytics/AnalyticsStoreService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/FirebaseManager.h"
#include "game/app/GameInitialManager.h"
#include "game/services/AnalyticService.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/analytics/StoreAnalyticsBackend.h"

namespace rr {
namespace {

// Puts the store behind a leg whose back end is the local recorder; a leg given another back end
// keeps it as it is.
void Behind(LocalAnalyticsBackend* recorder, const std::shared_ptr<EventStore>& store, AnalyticsLeg leg) {
    if (recorder) recorder->SetForward(std::make_shared<StoreAnalyticsBackend>(store, leg));
}

}  // namespace

void AnalyticsStoreService::Awake() {
    _store = std::make_shared<EventStore>(gameObject().engine().persistentDataPath());
    Behind(AnalyticService::Instance()->localAnalytics(), _store, AnalyticsLeg::Engine);
    Behind(FirebaseManager::Instance()->localAnalytics(), _store, AnalyticsLeg::Firebase);
    if (AppsFlyerService* appsFlyer = engine::Engine::current().FindObjectOfType<AppsFlyerService>(true))
        Behind(appsFlyer->localAnalytics(), _store, AnalyticsLeg::AppsFlyer);
}

void AnalyticsStoreService::Start() {
    // The start-up settings say where the back end is: they are read before the first frame.
    const auto managers = engine::Engine::current().FindObjectsOfType<GameInitialManager>(true);
    if (managers.empty()) return;
    // The --backend override, else the settings' backend_url (also when the settings were not read).
    if (const std::string url = managers.front()->BackendUrl(); !url.empty()) StartUpload(url);
}

bool AnalyticsStoreService::StartUpload(std::string_view backendUrl, EventUploaderOptions options) {
    if (backendUrl.empty() || !_store) return false;
    if (_uploader && _uploader->running()) return false;
    if (!_store->persistent()) {
        engine::Log::Warning("Analytics: the event store is in memory only; nothing is uploaded this run.");
        return false;
    }
    auto uploader = std::make_shared<EventUploader>(_store->file(), options);
    if (!uploader->Start(backendUrl)) return false;
    _uploader = uploader;
    _store->SetOnStored([weak = std::weak_ptr<EventUploader>(uploader)] {
        if (const auto live = weak.lock()) live->Wake();
    });
    return true;
}

void AnalyticsStoreService::StopUpload() {
    if (_store) _store->SetOnStored({});
    if (_uploader) _uploader->Stop();
    _uploader.reset();
}

void AnalyticsStoreService::OnDestroy() {
    StopUpload();
    SingletonMono::OnDestroy();
}

void AnalyticsStoreService::OnApplicationQuit() {
    StopUpload();
    SingletonMono::OnApplicationQuit();
}

}  // namespace rr
