#pragma once
// IRemoteConfigSource: the remote-configuration service as FirebaseManager reads it: the value in
// force of a key (activated from a fetch, else its registered default), the registration of
// defaults and the keys it knows. RemoteConfigClient is the one that fetches from the back end;
// LocalRemoteConfig holds values in process (offline runs, tests).
// Does not: parse values (readers do), or raise the end-of-fetch event (FirebaseManager does).

#include "game/app/RemoteConfigValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace rr {

class IRemoteConfigSource {
public:
    virtual ~IRemoteConfigSource() = default;

    /// The value in force for `key`; "" for a key with neither a value nor a default.
    virtual std::string GetString(std::string_view key) const = 0;
    /// Registers the defaults, replacing those registered before. A source without defaults of
    /// its own (a stand-in) ignores them.
    virtual void SetDefaults(const RemoteConfigDefaults&) {}
    /// Every key with a value or a default, in key order; none for a source that cannot list them.
    virtual std::vector<std::string> Keys() const { return {}; }
};

}  // namespace rr
