#pragma once
// The catalogues, the reward table and the game settings are JSON texts shipped with the game and
// replaceable by remote configuration. ReadBuiltInOrRemote takes the remote value when it is not
// empty, else the shipped JSON file, logging which one it uses, and reads it with `read`.
// A remote text that `read` rejects is logged as an error naming the remote key, and the shipped
// file is used instead: a bad remote value must not stop the game from loading. A shipped file
// that is missing or that `read` rejects throws BuiltInJsonError naming the file: that is a fault
// of the build.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr {

class BuiltInJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JsonSource {
    std::string_view remoteKey;   ///< remote-configuration key, e.g. "song_list"
    std::string_view fileName;    ///< JSON file of the JSON file database, e.g. "SongListJson"
    std::string_view remoteLog;   ///< e.g. "Load Song List JSON from Firebase: "
    std::string_view builtInLog;  ///< e.g. "Load Song List JSON default: "
};

/// The shipped JSON file's text; throws BuiltInJsonError when the JSON file database lacks it.
std::string BuiltInJsonText(std::string_view fileName);

/// Reads the remote value or the shipped file (see above) with `read`, which throws on bad text.
template <class T>
T ReadBuiltInOrRemote(const JsonSource& source, const std::function<T(std::string_view)>& read);

namespace detail {
std::string RemoteText(std::string_view remoteKey);
void LogSource(std::string_view log, const std::string& text);
void LogRejectedRemote(const JsonSource& source, const std::exception& error);
}  // namespace detail

template <class T>
T ReadBuiltInOrRemote(const JsonSource& source, const std::function<T(std::string_view)>& read) {
    if (const std::string remote = detail::RemoteText(source.remoteKey); !remote.empty()) {
        detail::LogSource(source.remoteLog, remote);
        try {
            return read(remote);
        } catch (const std::exception& e) {
            detail::LogRejectedRemote(source, e);
        }
    }
    const std::string text = BuiltInJsonText(source.fileName);
    detail::LogSource(source.builtInLog, text);
    try {
        return read(text);
    } catch (const std::exception& e) {
        throw BuiltInJsonError("The JSON file \"" + std::string(source.fileName) + "\" cannot be read: " + e.what());
    }
}

}  // namespace rr
