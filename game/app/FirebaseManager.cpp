#include "game/app/FirebaseManager.h"

namespace rr {

std::string FirebaseManager::GetStringValueRemoteConfig(std::string_view name) const {
    const auto it = remoteConfigValues.find(name);
    return it == remoteConfigValues.end() ? std::string() : it->second;
}

}  // namespace rr
