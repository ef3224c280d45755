/*
 * Sends each event through LogEvent, which checks the enable switch, writes the log line and then
 * calls the legs that ReceiversOf picks. The Firebase and AppsFlyer legs each test their own
 * readiness and drop the event when it is not met. They also catch and log standard exceptions, so
 * a failed Firebase send does not keep the event from AppsFlyer. Calling a leg directly skips the
 * enable switch and the log line.
 */
#include "game/services/AnalyticService.h"

#include "engine/core/Log.h"
#include "game/app/FirebaseManager.h"
#include "game/app/FirebaseParameter.h"
#include "game/services/AppsFlyerService.h"

#include <exception>
#include <utility>
#include <vector>

namespace rr {
void AnalyticService::LogEvent(std::string_view customEventName, const std::optional<AnalyticParams>& eventData,
                               ANALYTIC_MODULE type) {
    if (!isEnableAnalytics) return;
    if (isShowDebugLog) {
        std::string line = " ..... Analytics Event: " + std::string(customEventName) + " \n";
        if (eventData)
            for (const AnalyticParam& p : *eventData) line += "[" + p.key + "] = " + ToText(p.value) + "\n";
        engine::Log::Info(line);
    }
    const AnalyticReceivers to = ReceiversOf(type);
    // Needs no null check: the field starts with a local recorder, and SetEngineAnalytics replaces
    // null with a new one.
    if (to.engineAnalytics) _engineAnalytics->CustomEvent(customEventName, eventData);
    if (to.firebase) FirebaseLogEvent(customEventName, eventData);
    if (to.appsFlyer) AppsFlyerLogEvent(customEventName, eventData);
}

void AnalyticService::OnAnalyticLogEvent(const CustomEvent& customEvent) {
    LogEvent(customEvent.eventName, customEvent.eventParams, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

void AnalyticService::FirebaseLogEvent(std::string_view eventName, const std::optional<AnalyticParams>& eventData) {
    FirebaseManager* firebase = FirebaseManager::Instance();
    if (!firebase || !firebase->IsFirebaseAnalyticInitSuccess()) return;
    try {
        const std::string name = ValidateFirebaseName(eventName);
        // An absent list and an empty one are treated alike here, unlike in the AppsFlyer leg,
        // where an empty list is sent as an empty map.
        if (!eventData || eventData->empty()) {
            firebase->LogEvent(name);
            return;
        }
        std::vector<FirebaseParameter> parameters;
        parameters.reserve(eventData->size());
        for (const AnalyticParam& p : *eventData) parameters.push_back(FirebaseManager::ToParameter(ValidateFirebaseName(p.key), p.value));
        firebase->LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
    }
}

void AnalyticService::AppsFlyerLogEvent(std::string_view eventName, const std::optional<AnalyticParams>& para) {
    if (!isInitAppFlyerSuccess) return;
    AppsFlyerService* appsFlyer = AppsFlyerService::Instance();
    if (!appsFlyer) return;
    try {
        if (para) {
            // The map is a member kept between events; without the clear, keys of an earlier event
            // would go out with this one.
            paraConvert.clear();
            // A repeated key keeps its last value: "score" given as 1 and then 2 is sent as "2".
            // The map also sorts by key, so the caller's order is not kept.
            for (const AnalyticParam& p : *para) paraConvert.insert_or_assign(p.key, ToText(p.value));
            appsFlyer->TrackRichEvent(eventName, paraConvert);
        } else {
            appsFlyer->TrackRichEvent(eventName, {{"test", "test"}});
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AF TrackRichEvent messageError: ") + e.what());
    }
}

std::string AnalyticService::ValidateFirebaseName(std::string_view text) { return FirebaseManager::ValidateFirebaseName(text); }

void AnalyticService::SetEngineAnalytics(std::shared_ptr<IAnalyticsBackend> backend) {
    _engineAnalytics = backend ? std::move(backend) : std::make_shared<LocalAnalyticsBackend>();
}

}  // namespace rr
