#pragma once
// GameInitialManager: the start of the run's outside services, in the loading scene. It reads the
// start-up settings (InitialSettingData), and everything else reads the settings in force from
// here: the ad layer its key and banner switch, the attribution service its key, the analytics
// upload the back end's address.
// IsCanShowLog is true while no settings were read, else the settings' enable_log_analytics.

#include "engine/core/Object.h"
#include "game/app/InitialSettingData.h"
#include "game/core/SingletonMono.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class GameObject;
class TextAsset;
}  // namespace engine

namespace rr {

class GameInitialManager : public SingletonMono<GameInitialManager> {
    RR_COMPONENT(GameInitialManager)

public:
    /// The start-up settings JSON ("BuildGame/BuildSetting.json" of the shipped assets).
    std::shared_ptr<const engine::TextAsset> settingJson;
    /// The developer console; hidden at start.
    engine::Ref<engine::GameObject> gmCommand;
    /// The settings read, or none until read (or when reading failed).
    std::optional<InitialSettingData> initSettingData;
    /// True when reading the settings failed.
    bool errorConfig = false;

    const InitialSettingData* InitSettingData() const { return initSettingData ? &*initSettingData : nullptr; }
    bool IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }

    /// When IsCanShowLog: the warning "GameInitialManager->" + text.
    void ShowLog(std::string_view text) const;
    /// Shows or hides the developer console, when there is one.
    void ShowGM(bool isShow);
};

}  // namespace rr
