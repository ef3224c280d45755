#pragma once
// AdvertisingId: this install's advertising id for the cross promotion: a random id (UUID text)
// made the first time it is asked for and kept in the preference store, the same ever after.
// Does not: flush the store (PlayerPrefsStorage does at the next scene change or quit).

#include <string>

namespace rr {

class PlayerPrefsStorage;

/// The preference key the id is kept under.
inline constexpr const char* kAdvertisingIdKey = "cpro_advertising_id";

/// The stored id, or a new one, stored now.
std::string AdvertisingIdOfThisInstall(PlayerPrefsStorage& storage);

}  // namespace rr
