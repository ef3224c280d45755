/*
 * Drives the remote services' start-up on a worker thread and serves configuration, messaging and
 * analytics calls through replaceable back ends. Init prepares the client and the shared link,
 * then starts RunWorker, which reports the status, enables the modules, waits for the fetch and
 * classifies its outcome. Each result travels back through OnMain, whose queue order decides the
 * order in which the main thread sees them: status first, then the initialised event, then the end
 * of the fetch. Configuration and analytics calls dereference their back end without a test, so
 * the two setters replace null with a local one.
 */
#include "game/app/FirebaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/DoOnMainThread.h"
#include "game/app/GameInitialManager.h"
#include "game/core/Development.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rr {

// ---- start-up ----

void FirebaseManager::Worker::Join() {
    // The cancel request goes first so that the waits below can end early. The thread is joined
    // before the future is touched, because the worker itself assigns and collects that future.
    if (link) link->cancel = true;
    if (thread.joinable()) thread.join();
    if (fetch.valid()) fetch.wait();
}

template <class F>
void FirebaseManager::OnMain(F action) const {
    // Captures the link, not the component: the link is shared and outlives it, and a cleared
    // owner turns the action into a no-op. Needs the link that Init creates, so the methods that
    // use OnMain must not run before Init.
    DoOnMainThread::QueueOnMainThread([link = _worker.link, action = std::move(action)]() mutable {
        if (FirebaseManager* self = link->owner) action(*self);
    });
}

void FirebaseManager::Init() {
    // The link doubles as the "started" mark. StopWorker leaves it in place, so a stopped
    // component cannot be started again.
    if (_worker.link) return;  // one start per run
    std::string why;
    // An empty address means no back end and gives no error; `why` is reported just for an address
    // that was given and rejected.
    const auto server = backendUrl.empty() ? std::nullopt : engine::net::ParseHttpUrl(backendUrl, &why);
    if (!backendUrl.empty() && !server)
        engine::Log::Error("RemoteConfig the back end's address cannot be used: " + why);
    if (server) {
        RemoteConfigClient::Options options;
        options.server = *server;
        const engine::Engine* engine = engine::Engine::currentOrNull();
        if (engine && !engine->persistentDataPath().empty())
            options.cacheFile = RemoteConfigClient::CacheFileIn(engine->persistentDataPath());
        options.timeout = fetchTimeout;
        _client = std::make_shared<RemoteConfigClient>(std::move(options));
        SetRemoteConfigSource(_client);
    }
    // With a back end the check reports usable services, and the fetch's end is to come.
    _checkPending = server.has_value();
    // The client, the link and the DoOnMainThread instance must all be ready before the thread
    // starts: the worker reads the first two without a lock and may queue its first action at
    // once.
    _worker.link = std::make_shared<Link>();
    _worker.link->owner = this;
    DoOnMainThread::Initial();
    _worker.thread = std::thread([this, usable = server.has_value()] { RunWorker(usable); });
}

void FirebaseManager::RunWorker(bool usable) {
    const DependencyStatus status = usable ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    // Queued before anything InitializeFirebase queues, so listeners of the later events already
    // find dependencyStatus set. `waited` is read before the two assignments because
    // CanFetchRemoteConfig is computed from both fields.
    OnMain([status](FirebaseManager& self) {
        const bool waited = self.CanFetchRemoteConfig();
        self.dependencyStatus = status;
        self._checkPending = false;
        if (waited && !self.CanFetchRemoteConfig()) onRemoteConfigUnavailable.Invoke();
    });
    if (status != DependencyStatus::Available) {
        // No back end configured is how an offline run is meant to go: said, but not an error.
        const std::string line = "Could not resolve all Firebase dependencies: UnavailableOther";
        if (backendUrl.empty())
            engine::Log::Warning(line);
        else
            engine::Log::Error(line);
        // Leaves before InitializeFirebase, so onCheckFirebaseDependencyFinish is not raised at
        // all on this path, not even with false.
        return;
    }
    InitializeFirebase();
    // Blocks the worker, not the main thread, until the fetch ends. The future is invalid when
    // remote configuration is off; get() also invalidates it, so a later Join has nothing left to
    // wait for.
    if (_worker.fetch.valid()) FetchRemoteComplete(_worker.fetch.get());
}

void FirebaseManager::InitializeFirebase() {
    engine::Log::Info("Veltrano InitializeFirebase");
    EnableAnalyticModule();
    EnableCloudMessageModule();
    EnableRemoteConfigModule();
    // The fetch may already be running here, but its end is queued after this action, so this
    // event comes before onRemoteConfigFetchComplete. Listeners are counted when the action runs,
    // which includes those added after Init.
    OnMain([](FirebaseManager&) {
        if (onCheckFirebaseDependencyFinish.ListenerCount() > 0) onCheckFirebaseDependencyFinish.Invoke(true);
    });
}

void FirebaseManager::EnableAnalyticModule() {
    if (!enableFirebaseAnalytic) return;
    // Turns true at a main-thread drain, not when this method returns; it is queued ahead of the
    // initialised event, whose listeners therefore see it set.
    OnMain([](FirebaseManager& self) { self.isFirebaseAnalyticInitSuccess = true; });
}

void FirebaseManager::EnableCloudMessageModule() {
    if (!enableFirebaseCloudMessage) return;
    MessagingHub::Instance().Subscribe(topic);
    Development::Log("Firebase Messaging Initialized");
}

void FirebaseManager::EnableRemoteConfigModule() {
    if (!enableFirebaseRemoteConfig || !_client) return;
    // Developer mode asks the service not to hold fetches back; ours holds them back only when
    // the back end says so (a 429 answer), so there is nothing to switch.
    FetchRemoteDataData();
    Development::Log("RemoteConfig configured and ready!");
}

void FirebaseManager::FetchRemoteDataData() {
    // A valid future is a fetch not yet collected. Overwriting it would block here, since the
    // future of a std::async task waits for the task when it is released.
    if (!_client || _worker.fetch.valid()) return;
    Development::Log("RemoteConfig Fetching data...");
    // Makes the hours fit for the integer conversion: NaN, infinity and negatives become 0, and
    // the next line caps them at 8760 (365 days). So 12 gives 43200 s and 10000 gives 31536000 s.
    const double hours = std::isfinite(remoteConfigFetchTimeExpire) ? std::max(0.0, double(remoteConfigFetchTimeExpire)) : 0.0;
    const auto expiry = std::chrono::seconds(static_cast<std::int64_t>(std::min(hours, 24.0 * 365.0) * 3600.0));
    // The task holds shared ownership of the client and the link, so the cancel flag it is given
    // stays valid for as long as it runs.
    _worker.fetch = std::async(std::launch::async, [client = _client, expiry, link = _worker.link] {
        return client->Fetch(expiry, &link->cancel);
    });
}

// Sorts only how the task ended: an outcome other than Cancelled or Faulted counts as no error,
// and FinishFetch then asks the client for the details.
void FirebaseManager::FetchRemoteComplete(RemoteConfigClient::FetchOutcome outcome) {
    bool error = true;
    if (outcome == RemoteConfigClient::FetchOutcome::Cancelled)
        engine::Log::Info("RemoteConfig Fetch canceled.");
    else if (outcome == RemoteConfigClient::FetchOutcome::Faulted)
        engine::Log::Info("RemoteConfig Fetch encountered an error.");
    else
        error = false;
    OnMain([error](FirebaseManager& self) { self.FinishFetch(error); });
}

// Two levels of failure meet here. A cancelled or faulted task raises false; a task that ended
// normally raises true even when the client's own status is Pending or Failure, for example
// throttled. Listeners must therefore read true as "the fetch is over", not as "new values are in
// force".
void FirebaseManager::FinishFetch(bool error) {
    if (error) {
        const GameInitialManager* start = engine::Engine::current().FindObjectOfType<GameInitialManager>();
        if (!start || start->IsCanShowLog()) Development::Log("Firebase RemoteConfig Fetch Error");
        onRemoteConfigFetchComplete.Invoke(false);
        return;
    }
    Development::Log("Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here");
    using Status = RemoteConfigClient::LastFetchStatus;
    using Reason = RemoteConfigClient::FetchFailureReason;
    const RemoteConfigClient::FetchInfo info = _client->Info();
    if (info.lastFetchStatus == Status::Pending) {
        Development::Log("RemoteConfig Latest Fetch call still pending.");
    } else if (info.lastFetchStatus == Status::Failure) {
        if (info.lastFetchFailureReason == Reason::Throttled)
            Development::Log("RemoteConfig Fetch throttled until " + RemoteConfigTimeText(info.throttledEndTime));
        else if (info.lastFetchFailureReason == Reason::Error)
            Development::Log("RemoteConfig Fetch failed for unknown reason");
    } else {
        // Activated before the event below, so that listeners reading configuration from it get
        // the fetched values.
        _client->Activate();
        Development::Log("RemoteConfig Remote data loaded and ready (last fetch time " + RemoteConfigTimeText(info.fetchTime) + ").");
    }
    onRemoteConfigFetchComplete.Invoke(true);
}

// Unlike StopWorker, this leaves the owner set, so results the worker has queued still reach the
// component at the next drain.
void FirebaseManager::JoinWorker() { _worker.Join(); }

void FirebaseManager::StopWorker() {
    // Cleared before the join: whatever the worker has queued, or still queues while it winds
    // down, then finds no owner. Runs on both quit and destruction; the second pass finds no
    // thread to join. The link is null if Init never ran.
    if (_worker.link) _worker.link->owner = nullptr;
    _worker.Join();
}

void FirebaseManager::OnEnable() {
    MessagingHub& hub = MessagingHub::Instance();
    hub.SetTokenRegistrationOnInitEnabled(true);
    // Both listeners capture this component, so OnDisable must remove them by the ids kept here.
    _messageListener = hub.AddMessageListener([this](const MessagingMessage& m) { OnMessageReceived(m); });
    _tokenListener = hub.AddTokenListener([this](const std::string& token) { OnTokenReceived(token); });
}

void FirebaseManager::OnDisable() {
    MessagingHub::Instance().RemoveListener(_messageListener);
    MessagingHub::Instance().RemoveListener(_tokenListener);
}

void FirebaseManager::OnDestroy() {
    // Stops the worker before the base class's clean-up, while the fields the worker reads still
    // exist.
    StopWorker();
    SingletonMono::OnDestroy();
}

void FirebaseManager::OnApplicationQuit() {
    StopWorker();
    SingletonMono::OnApplicationQuit();
}

// ---- messaging ----

void FirebaseManager::OnMessageReceived(const MessagingMessage& message) const {
    if (message.notification) {
        engine::Log::Info("title: " + message.notification->title);
        engine::Log::Info("body: " + message.notification->body);
    }
    if (!message.from.empty()) engine::Log::Info("from: " + message.from);
    if (message.link) engine::Log::Info("link: " + *message.link);
    if (!message.data.empty()) {
        std::string lines = "data:";
        for (const auto& [key, value] : message.data) lines += "\n  " + key + ": " + value;
        engine::Log::Info(lines);
    }
}

void FirebaseManager::OnTokenReceived(const std::string&) const {
    // The token identifies the device to the sender: never written anywhere.
    engine::Log::Info("Firebase Received Registration Token: ");
}

// ---- remote configuration ----

std::string FirebaseManager::GetStringValueRemoteConfig(std::string_view name) const {
    return _remoteConfig->GetString(name);
}

std::int32_t FirebaseManager::GetIntValueRemoteConfig(std::string_view name) const {
    // Narrows to 32 bits, so a larger number wraps: 4294967297 would come out as 1.
    return static_cast<std::int32_t>(ReadRemoteConfigInt64(_remoteConfig->GetString(name)));
}

float FirebaseManager::GetFloatValueRemoteConfig(std::string_view name) const {
    return static_cast<float>(ReadRemoteConfigDouble(_remoteConfig->GetString(name)));
}

bool FirebaseManager::GetBoolValueRemoteConfig(std::string_view name) const {
    return ReadRemoteConfigBool(_remoteConfig->GetString(name));
}

void FirebaseManager::SetRemoteConfigDefaults(const RemoteConfigDefaults& defaults) { _remoteConfig->SetDefaults(defaults); }

void FirebaseManager::DisplayAllKeys() const {
    Development::Log("RemoteConfig Current Keys:");
    for (const std::string& key : _remoteConfig->Keys()) Development::Log("Firebase Remotes Key:" + key);
}

void FirebaseManager::SetRemoteConfigSource(std::shared_ptr<IRemoteConfigSource> source) {
    // Nothing is carried over from the old source. Defaults registered before Init stay with the
    // source that Init replaces when a back end is configured, so register them afterwards.
    _remoteConfig = source ? std::move(source) : std::make_shared<LocalRemoteConfig>();
}

// ---- analytics ----

std::string FirebaseManager::ValidateFirebaseName(std::string_view text) {
    std::string name(text);
    // "song-list 1" becomes "song_list_1"; other characters pass unchanged and the length stays
    // the same.
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
    return name;
}

// Passes no parameter list at all, whereas the overload below passes a list even when it is empty.
void FirebaseManager::LogEvent(std::string_view eventName) { _analytics->CustomEvent(eventName, std::nullopt); }

void FirebaseManager::LogEvent(std::string_view eventName, const std::vector<FirebaseParameter>& parameters) {
    AnalyticParams params;
    params.reserve(parameters.size());
    for (const FirebaseParameter& p : parameters)
        params.push_back({p.name, std::visit([](const auto& v) { return AnalyticValue(v); }, p.value)});
    _analytics->CustomEvent(eventName, params);
}

void FirebaseManager::LogEvent(std::string_view eventName, const AnalyticParams& dictionary) {
    std::vector<FirebaseParameter> parameters;
    parameters.reserve(dictionary.size());
    // Goes through FirebaseParameter first, so a dictionary gets the same conversion to text as
    // ToParameter gives, then joins the path of the overload above.
    for (const AnalyticParam& p : dictionary) parameters.push_back(ToParameter(p.key, p.value));
    LogEvent(eventName, parameters);
}

FirebaseParameter FirebaseManager::ToParameter(std::string name, const AnalyticValue& value) {
    // Starts as text, and at most one of the three tests below replaces it. A 32-bit 5 stays "5",
    // a 64-bit 5 becomes the number 5, and a float 0.5 becomes the double 0.5.
    FirebaseParameter out{std::move(name), ToText(value)};
    if (const auto* whole = std::get_if<std::int64_t>(&value)) out.value = *whole;
    if (const auto* single = std::get_if<float>(&value)) out.value = static_cast<double>(*single);
    if (const auto* twice = std::get_if<double>(&value)) out.value = *twice;
    return out;
}

void FirebaseManager::SetUserProperty(std::string_view name, std::string_view value) {
    _analytics->SetUserProperty(name, value);
}

void FirebaseManager::SetAnalyticsBackend(std::shared_ptr<IAnalyticsBackend> backend) {
    _analytics = backend ? std::move(backend) : std::make_shared<LocalAnalyticsBackend>();
}

}  // namespace rr
