#pragma once
// What a benchmark that plays a level starts from: a fresh player folder, the built streaming
// assets, the fixed 1/60 s frame clock and the shared random generators seeded alike, so every run
// plays the same frames.

#include "bench/ShippedAssets.h"
#include "engine/core/Engine.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "tests/support/TempFolder.h"

#include <string>

namespace rr::bench {

struct LevelEngine {
    explicit LevelEngine(const std::string& name) : data(name), engine(Config(data)) {
        OpUtils::Seed(1);
        ComputationUtilities::Seed(1);
    }

    static engine::EngineConfig Config(const test::TempFolder& folder) {
        engine::EngineConfig config;
        config.fixedFrameTime = 1.0 / 60.0;
        config.persistentDataPath = folder.path();
        config.streamingAssetsPath = ShippedAssets();
        return config;
    }

    test::TempFolder data;
    engine::Engine engine;
};

}  // namespace rr::bench
