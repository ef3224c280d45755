#pragma once
// GameSettingLoader: the loading step that reads the game settings — the remote "game_setting"
// value when there is one, else the shipped "GameSettingJson" — and holds them for the run; every
// part of the game reads them through GameSetting::Instance().
// Shipped settings that cannot be read stop the step: onCompleted is not called.

#include "engine/core/Component.h"
#include "game/app/IDependency.h"
#include "game/data/GameSetting.h"

#include <optional>

namespace rr {

class GameSettingLoader : public engine::Component, public IDependency {
    RR_COMPONENT(GameSettingLoader)

public:
    /// The loaded settings; none until DoStuff has read them.
    std::optional<GameSetting> gameSetting;

    void DoStuff(OnCompleted onCompleted) override;
};

}  // namespace rr
