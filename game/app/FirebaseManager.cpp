#include "game/app/FirebaseManager.h"

#include <algorithm>
#include <utility>

namespace rr {

std::string FirebaseManager::GetStringValueRemoteConfig(std::string_view name) const {
    return _remoteConfig->GetString(name);
}

std::string FirebaseManager::ValidateFirebaseName(std::string_view text) {
    std::string name(text);
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
    return name;
}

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
    for (const AnalyticParam& p : dictionary) {
        FirebaseParameter out{p.key, ToText(p.value)};
        if (const auto* whole = std::get_if<std::int64_t>(&p.value)) out.value = *whole;
        if (const auto* single = std::get_if<float>(&p.value)) out.value = static_cast<double>(*single);
        if (const auto* twice = std::get_if<double>(&p.value)) out.value = *twice;
        parameters.push_back(std::move(out));
    }
    LogEvent(eventName, parameters);
}

void FirebaseManager::SetUserProperty(std::string_view name, std::string_view value) {
    _analytics->SetUserProperty(name, value);
}

void FirebaseManager::SetAnalyticsBackend(std::shared_ptr<IAnalyticsBackend> backend) {
    _analytics = backend ? std::move(backend) : std::make_shared<LocalAnalyticsBackend>();
}

void FirebaseManager::SetRemoteConfigSource(std::shared_ptr<IRemoteConfigSource> source) {
    _remoteConfig = source ? std::move(source) : std::make_shared<LocalRemoteConfig>();
}

}  // namespace rr
