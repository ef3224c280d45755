#pragma once
// GameInitialManager: the start of the run's outside services, in the loading scene. Before the
// first frame it reads the start-up settings (InitialSettingData), brings up DoOnMainThread and
// starts FirebaseManager; a tenth of a second later it initialises the ad layer and the
// attribution service, unless the settings could not be read. It registers the remote
// configuration's defaults once the remote services are usable, and logs the values in force when
// a fetch ends.
// Everything else reads the settings in force from here: the ad layer its key and banner switch,
// the attribution service its key, the analytics upload the back end's address (BackendUrl). The
// remote values of the same names change none of them.
// IsCanShowLog is true while no settings were read, else the settings' enable_log_analytics.
// Does not: log a key's value, or store what the remote configuration holds.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/app/InitialSettingData.h"
#include "game/app/RemoteConfigValue.h"
#include "game/core/OwnedConnection.h"
#include "game/core/SingletonMono.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class TextAsset;
}  // namespace engine

namespace rr {

class GameInitialManager : public SingletonMono<GameInitialManager> {
    RR_COMPONENT(GameInitialManager)

public:
    /// The start-up settings file among the shipped assets: the text asset "BuildSetting" of the
    /// archive "BuildGame".
    static constexpr std::string_view kSettingArchive = "BuildGame";
    static constexpr std::string_view kSettingFile = "BuildSetting.json";

    /// The start-up settings JSON ("BuildGame/BuildSetting.json" of the shipped assets).
    std::shared_ptr<const engine::TextAsset> settingJson;
    /// The developer console; hidden at start.
    engine::Ref<engine::GameObject> gmCommand;
    /// The settings read, or none until read (or when reading failed).
    std::optional<InitialSettingData> initSettingData;
    /// True when reading the settings failed.
    bool errorConfig = false;
    /// The back end to use instead of the settings' backend_url (the command line's --backend).
    std::optional<std::string> backendUrlOverride;

    const InitialSettingData* InitSettingData() const { return initSettingData ? &*initSettingData : nullptr; }
    bool IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }
    /// The back end in force: the override, else the settings' backend_url; "" for none.
    std::string BackendUrl() const;

    /// Reads the settings file from the streaming-assets folder, as the asset store reads a text
    /// asset; none when it is missing, and none with an error line when it cannot be read.
    static std::shared_ptr<const engine::TextAsset> LoadSettingJson(const std::filesystem::path& streamingAssetsPath);

    /// When IsCanShowLog: the warning "GameInitialManager->" + text.
    void ShowLog(std::string_view text) const;
    /// Shows or hides the developer console, when there is one.
    void ShowGM(bool isShow);
    /// Initialises the ad layer and the attribution service with the settings in force.
    void InitialService();
    /// Listener of FirebaseManager::onCheckFirebaseDependencyFinish: registers the defaults on true.
    void CheckFirebaseDependencyFinish(bool result);
    /// Registers the thirteen remote-configuration defaults, in table order.
    void SetDefaultValueForRemoteConfig();
    /// Listener of FirebaseManager::onRemoteConfigFetchComplete: logs the values in force.
    void OnRemoteConfigFetchComplete(bool result);

    /// The defaults SetDefaultValueForRemoteConfig registers.
    static RemoteConfigDefaults RemoteConfigDefaultValues();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine ServiceRoutine();

    OwnedConnection _fetchListener;
    OwnedConnection _dependencyListener;
};

}  // namespace rr
