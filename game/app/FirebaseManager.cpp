#include "game/app/FirebaseManager.h"

#include <utility>

namespace rr {

std::string FirebaseManager::GetStringValueRemoteConfig(std::string_view name) const {
    return _remoteConfig->GetString(name);
}

void FirebaseManager::SetRemoteConfigSource(std::shared_ptr<IRemoteConfigSource> source) {
    _remoteConfig = source ? std::move(source) : std::make_shared<LocalRemoteConfig>();
}

}  // namespace rr
