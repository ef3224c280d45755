#pragma once
// LocalRemoteConfig: remote configuration held in process. It starts empty, so every key reads as
// "" and the readers use their built-in JSON resources; tests and tools set values with Set. A
// value set wins over a registered default.
// Does not: fetch, persist or expire values, or guard against other threads.

#include "game/app/IRemoteConfigSource.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class LocalRemoteConfig final : public IRemoteConfigSource {
public:
    std::string GetString(std::string_view key) const override;
    void SetDefaults(const RemoteConfigDefaults& defaults) override;
    std::vector<std::string> Keys() const override;

    /// Puts `value` in force for `key`.
    void Set(std::string_view key, std::string value);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> defaults_;
};

}  // namespace rr
