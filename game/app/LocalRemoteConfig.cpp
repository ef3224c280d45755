#include "game/app/LocalRemoteConfig.h"

#include <utility>

namespace rr {

std::string LocalRemoteConfig::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void LocalRemoteConfig::Set(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace rr
