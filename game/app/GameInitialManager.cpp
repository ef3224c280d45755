#include "game/app/GameInitialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace rr {

void GameInitialManager::ShowLog(std::string_view text) const {
    if (IsCanShowLog()) engine::Log::Warning("GameInitialManager->" + std::string(text));
}

void GameInitialManager::ShowGM(bool isShow) {
    if (engine::GameObject* console = gmCommand.get()) console->SetActive(isShow);
}

}  // namespace rr
