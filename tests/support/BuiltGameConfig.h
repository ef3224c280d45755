#pragma once
// The engine set-up of a headless game on the built streaming assets (the songs' level texts and
// audio are made by the build): the fixed 1/60 s frame clock and a player-data folder of the test's.

#include "engine/core/Engine.h"

#include <filesystem>

namespace rr::test {

inline engine::EngineConfig BuiltGameConfig(const std::filesystem::path& dataDir) {
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = dataDir;
    config.streamingAssetsPath = RR_BUILT_ASSETS_DIR;
    return config;
}

}  // namespace rr::test
