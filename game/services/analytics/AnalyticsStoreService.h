#pragma once
// AnalyticsStoreService: the run's on-device analytics store and its upload. When made it opens
// the event store in the player data folder and puts it behind the three legs' local recorders
// (the engine's analytics, Firebase's, AppsFlyer's), so every event a leg is given is stored.
// When a back end is configured (the start-up settings' backend_url, or StartUpload) the uploader
// sends the store to it from its own thread; quitting stops and joins that thread.
// Does not: decide which events a leg gets (AnalyticService does), or upload without a back end
// (the events then wait on the device, up to the store's cap).

#include "game/core/SingletonMono.h"
#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/EventUploader.h"

#include <memory>
#include <string_view>

namespace rr {

class AnalyticsStoreService : public SingletonMono<AnalyticsStoreService> {
    RR_COMPONENT(AnalyticsStoreService)

public:
    /// Starts uploading the store to `backendUrl`; "" (no back end) does nothing. False when the
    /// address is unusable, the store lives in memory only or the upload already runs.
    bool StartUpload(std::string_view backendUrl, EventUploaderOptions options = {});
    /// Stops the upload and waits for its thread.
    void StopUpload();

    /// The store; null before Awake.
    EventStore* store() const { return _store.get(); }
    EventUploader* uploader() const { return _uploader.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // Shared, so copies of the component are one store and one upload.
    std::shared_ptr<EventStore> _store;
    std::shared_ptr<EventUploader> _uploader;
};

}  // namespace rr
