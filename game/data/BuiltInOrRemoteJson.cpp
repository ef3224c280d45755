/*
 * Supplies the non-template steps behind ReadBuiltInOrRemote: fetching the remote or the shipped
 * text, and logging the source used or the remote text refused.
 */
#include "game/data/BuiltInOrRemoteJson.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/app/FirebaseManager.h"
#include "game/core/Print.h"
#include "game/core/SingletonMono.h"
#include "game/data/JsonFileDatabase.h"

namespace rr {

std::string BuiltInJsonText(std::string_view fileName) {
    const JsonFileDatabase* files = SingletonMono<JsonFileDatabase>::Instance();
    const auto asset = files ? files->GetResource(std::string(fileName)) : nullptr;
    // A missing database and a missing file both arrive here as a null asset, so one check covers
    // both.
    if (!asset)
        throw BuiltInJsonError("The JSON file \"" + std::string(fileName) + "\" is not in the JSON file database");
    return asset->text();
}

namespace detail {

std::string RemoteText(std::string_view remoteKey) {
    const FirebaseManager* firebase = FirebaseManager::Instance();
    // Without a Firebase manager the text is empty, which ReadBuiltInOrRemote takes as no remote
    // value and so goes on to the shipped file.
    return firebase ? firebase->GetStringValueRemoteConfig(remoteKey) : std::string();
}

void LogSource(std::string_view log, const std::string& text) {
    Print::LogColor(std::string(log) + text, Print::C5::Yellow);
}

void LogRejectedRemote(const JsonSource& source, const std::exception& error) {
    engine::Log::Error("Remote configuration \"" + std::string(source.remoteKey) + "\" cannot be read (" + error.what() +
                       "); using the built-in \"" + std::string(source.fileName) + "\" instead");
}

}  // namespace detail
}  // namespace rr
