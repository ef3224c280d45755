#pragma once
// IRemoteConfigSource: the connection to an outside remote-configuration service, as
// FirebaseManager reads it: the value in force (fetched and activated, or a default) of a key.
// A real service, with its fetch and activation, is meant to sit behind it; this build has
// LocalRemoteConfig only.
// Does not: fetch, parse values (readers do), or raise the end-of-fetch event (FirebaseManager does).

#include <string>
#include <string_view>

namespace rr {

class IRemoteConfigSource {
public:
    virtual ~IRemoteConfigSource() = default;

    /// The value in force for `key`; "" for a key with no value.
    virtual std::string GetString(std::string_view key) const = 0;
};

}  // namespace rr
