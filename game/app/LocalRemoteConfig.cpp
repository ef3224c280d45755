/*
 * Keeps set values and registered defaults in separate maps, and a lookup tries the first before
 * the second. Replacing the defaults therefore leaves set values alone.
 */
#include "game/app/LocalRemoteConfig.h"

#include <set>
#include <utility>

namespace rr {

std::string LocalRemoteConfig::GetString(std::string_view key) const {
    if (const auto it = values_.find(key); it != values_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

// Drops earlier defaults instead of merging them; a key listed twice keeps its last value.
void LocalRemoteConfig::SetDefaults(const RemoteConfigDefaults& defaults) {
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_.insert_or_assign(key, RemoteConfigText(value));
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
    std::set<std::string> keys;
    for (const auto& entry : values_) keys.insert(entry.first);
    for (const auto& entry : defaults_) keys.insert(entry.first);
    return {keys.begin(), keys.end()};
}

void LocalRemoteConfig::Set(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace rr
