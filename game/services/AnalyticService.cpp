#include "game/services/AnalyticService.h"

#include "engine/core/Log.h"
#include "game/app/FirebaseManager.h"
#include "game/app/FirebaseParameter.h"
#include "game/services/AppsFlyerService.h"

#include <exception>
#include <utility>
#include <vector>

namespace rr {
namespace {

// Firebase knows integers (64-bit), floating numbers and text: a 64-bit integer and a float or
// double keep their kind, everything else (32-bit integers and booleans too) goes as its text.
FirebaseParameter ToFirebase(const AnalyticParam& p) {
    FirebaseParameter out{AnalyticService::ValidateFirebaseName(p.key), ToText(p.value)};
    if (const auto* whole = std::get_if<std::int64_t>(&p.value)) out.value = *whole;
    if (const auto* single = std::get_if<float>(&p.value)) out.value = static_cast<double>(*single);
    if (const auto* twice = std::get_if<double>(&p.value)) out.value = *twice;
    return out;
}

}  // namespace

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
        if (!eventData || eventData->empty()) {
            firebase->LogEvent(name);
            return;
        }
        std::vector<FirebaseParameter> parameters;
        parameters.reserve(eventData->size());
        for (const AnalyticParam& p : *eventData) parameters.push_back(ToFirebase(p));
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
            paraConvert.clear();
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
