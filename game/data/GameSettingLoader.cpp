#include "game/data/GameSettingLoader.h"

#include "engine/core/Object.h"
#include "game/app/FirebaseFetcher.h"
#include "game/data/BuiltInOrRemoteJson.h"

namespace rr {
namespace {

// The loader whose settings are in force: the last one that loaded and is still alive.
engine::Ref<GameSettingLoader>& Current() {
    static engine::Ref<GameSettingLoader> current;
    return current;
}

}  // namespace

const GameSetting* GameSetting::Instance() {
    const GameSettingLoader* loader = Current().get();
    return loader && loader->gameSetting ? &*loader->gameSetting : nullptr;
}

void GameSettingLoader::DoStuff(OnCompleted onCompleted) {
    static constexpr JsonSource kSource{FirebaseFetcher::kGameSetting, "GameSettingJson",
                                        "Load GameSetting JSON from Firebase: ", "Load GameSetting JSON default: "};
    gameSetting = ReadBuiltInOrRemote<GameSetting>(kSource, [](std::string_view text) { return GameSetting::FromJson(text); });
    Current() = this;
    onCompleted(*this);
}

}  // namespace rr
