#pragma once
// FirebaseManager: the bridge to the remote services (remote configuration, analytics, cloud
// messaging). Init() runs the dependency check on a worker thread; with the services usable it
// enables analytics, subscribes to the messaging topic and fetches the remote configuration (a
// second task), then hands every result to the main thread through DoOnMainThread, where the two
// static events are raised.
// The services are usable when a back end is configured (`backendUrl`, set by the start-up before
// Init, a valid http or https URL); the remote configuration is then a RemoteConfigClient on that
// back end, its cache in the player-data folder. Without one the check reports them unavailable,
// no fetch is made and no end of fetch is raised (FirebaseFetcher then goes on at once, with the
// built-in defaults in force).
// The worker reads the scene data (switches, topic, expiry, timeout) and the client; it never
// writes a field: what it learns reaches the component on the main thread, and only while the
// component lives. Destroying the component cancels the work and waits for the worker, at most
// the request's timeout.
// Does not: reach Firebase itself; values and keys are never logged.

#include "engine/core/Event.h"
#include "game/app/FirebaseParameter.h"
#include "game/app/IRemoteConfigSource.h"
#include "game/app/LocalRemoteConfig.h"
#include "game/app/MessagingHub.h"
#include "game/app/RemoteConfigClient.h"
#include "game/core/SingletonMono.h"
#include "game/services/AnalyticParams.h"
#include "game/services/IAnalyticsBackend.h"
#include "game/services/LocalAnalyticsBackend.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rr {

class FirebaseManager : public SingletonMono<FirebaseManager> {
    RR_COMPONENT(FirebaseManager)

public:
    /// The services' dependency status; 0 means usable.
    enum class DependencyStatus : std::int32_t {
        Available = 0,
        UnavailableOther = 7,
    };

    // ---- scene data ----
    bool enableFirebaseCloudMessage = false;  ///< switches cloud messaging on
    bool enableFirebaseRemoteConfig = false;  ///< switches remote configuration on
    bool enableFirebaseAnalytic = false;      ///< switches analytics collection on
    float remoteConfigFetchTimeExpire = 12.0f;  ///< hours: a fetch younger than this is served from the cache
    std::string topic = "TestTopic";            ///< the messaging topic subscribed to
    /// The back end ("http://127.0.0.1:8750"), "" for none; the start-up sets it before Init.
    std::string backendUrl;
    /// How long a request to the back end may wait (to connect, and between bytes).
    std::chrono::milliseconds fetchTimeout{5000};

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isFirebaseAnalyticInitSuccess = false;  ///< false until analytics collection is enabled
    bool IsFirebaseAnalyticInitSuccess() const { return isFirebaseAnalyticInitSuccess; }

    /// Raised on the main thread with true once the services have been initialised.
    static inline engine::Event<bool> onCheckFirebaseDependencyFinish;
    /// Raised on the main thread when a fetch has ended; false when it was cancelled or faulted.
    static inline engine::Event<bool> onRemoteConfigFetchComplete;
    /// Raised on the main thread when the check found the services unusable after a fetch had been
    /// expected (so that a waiting FirebaseFetcher goes on).
    static inline engine::Event<> onRemoteConfigUnavailable;

    // ---- start-up ----
    /// Starts the dependency check and what follows on a worker thread (once per component).
    void Init();
    /// On the worker: analytics, messaging, then remote configuration, then queues the raise of
    /// onCheckFirebaseDependencyFinish(true).
    void InitializeFirebase();
    void EnableAnalyticModule();
    void EnableCloudMessageModule();
    void EnableRemoteConfigModule();
    void InitFirebaseProperties() {}
    /// Starts the fetch as a task of its own; the worker waits for it and runs FetchRemoteComplete.
    void FetchRemoteDataData();
    /// On the worker: classifies how the fetch ended and queues the rest for the main thread.
    void FetchRemoteComplete(RemoteConfigClient::FetchOutcome outcome);

    /// Whether an end of fetch is still to come or has come: remote configuration is on and the
    /// services are usable, or their check (with a back end configured) has not reported yet.
    bool CanFetchRemoteConfig() const {
        return enableFirebaseRemoteConfig && (dependencyStatus == DependencyStatus::Available || _checkPending);
    }

    // ---- remote configuration ----
    /// The registered default or activated value, as the service reads it; "" / 0 / false for a
    /// key with neither.
    std::int32_t GetIntValueRemoteConfig(std::string_view name) const;
    float GetFloatValueRemoteConfig(std::string_view name) const;
    std::string GetStringValueRemoteConfig(std::string_view name) const;
    bool GetBoolValueRemoteConfig(std::string_view name) const;
    /// The service's set-defaults operation.
    void SetRemoteConfigDefaults(const RemoteConfigDefaults& defaults);
    /// Through the developer log: "RemoteConfig Current Keys:" and a line per key.
    void DisplayAllKeys() const;

    /// Puts `source` in place of the current one; null puts an empty LocalRemoteConfig back.
    /// Copies of this component share the source: it is one connection.
    void SetRemoteConfigSource(std::shared_ptr<IRemoteConfigSource> source);
    /// The back end's client once Init has made one, else null.
    RemoteConfigClient* remoteConfigClient() const { return _client.get(); }

    // ---- messaging ----
    void OnMessageReceived(const MessagingMessage& message) const;
    void OnTokenReceived(const std::string& token) const;

    // ---- analytics (the Firebase leg of AnalyticService) ----
    /// Logs an event to Firebase Analytics: bare, with parameters, or with a dictionary (whose
    /// values go as text, but 64-bit integers and floating numbers as numbers).
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, const std::vector<FirebaseParameter>& parameters);
    void LogEvent(std::string_view eventName, const AnalyticParams& dictionary);
    /// Sets a Firebase user property.
    void SetUserProperty(std::string_view name, std::string_view value);
    /// Every space and "-" replaced by "_".
    static std::string ValidateFirebaseName(std::string_view text);
    /// A parameter as Firebase takes it: a 64-bit integer and a float or double keep their kind,
    /// everything else (32-bit integers and booleans too) goes as its text.
    static FirebaseParameter ToParameter(std::string name, const AnalyticValue& value);
    /// Puts `backend` in place of Firebase Analytics; null puts a fresh local recorder back.
    void SetAnalyticsBackend(std::shared_ptr<IAnalyticsBackend> backend);
    /// The local recorder when it is the analytics back end (what tests read), else null.
    LocalAnalyticsBackend* localAnalytics() const { return dynamic_cast<LocalAnalyticsBackend*>(_analytics.get()); }

    /// Main thread: waits until the worker has ended (tests, and the component's end).
    void JoinWorker();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // The worker's hold on the component: main-thread actions it queues reach the component
    // through `owner`, which only the main thread reads and clears.
    struct Link {
        FirebaseManager* owner = nullptr;
        std::atomic<bool> cancel{false};
    };
    // The worker thread and its fetch task. A copy of the component starts without any.
    struct Worker {
        Worker() = default;
        Worker(const Worker&) {}
        Worker& operator=(const Worker&) = delete;
        ~Worker() { Join(); }
        void Join();
        std::thread thread;
        std::future<RemoteConfigClient::FetchOutcome> fetch;
        std::shared_ptr<Link> link;
    };

    void RunWorker(bool usable);
    /// Main thread: the part of FetchRemoteComplete after the task's classification.
    void FinishFetch(bool error);
    /// Queues `action` for the main thread, to run only while this component lives.
    template <class F>
    void OnMain(F action) const;
    void StopWorker();

    std::shared_ptr<IRemoteConfigSource> _remoteConfig = std::make_shared<LocalRemoteConfig>();
    std::shared_ptr<RemoteConfigClient> _client;
    std::shared_ptr<IAnalyticsBackend> _analytics = std::make_shared<LocalAnalyticsBackend>();
    bool _checkPending = false;
    bool _messagingListening = false;
    MessagingHub::ListenerId _messageListener = 0;
    MessagingHub::ListenerId _tokenListener = 0;
    Worker _worker;  // last: destroyed first, while the rest still stands
};

}  // namespace rr
