#pragma once
// The home scene's 3D stage on the shipped data: the real loading scene runs first (with the built
// assets), then a scene holding only the stage opens and runs its first frame.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/scenes/HomeStage.h"
#include "game/scenes/LoadingRun.h"
#include "game/scenes/LoadingScene.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace rr::test {

class HomeStageRig : public ::testing::Test {
protected:
    HomeStageRig() : data_("homestage"), engine_(BuiltGameConfig(data_.path())) {
        engine::Log::SetConsoleEnabled(std::getenv("RR_TEST_LOG") != nullptr);
        scenes::RegisterLoadingScene(engine_);
        engine_.scenes().Register("HomeStageOnly", [this] { stage_ = scenes::BuildHomeStage(); });
        const scenes::LoadingRun loading = scenes::RunLoadingScene(engine_, 6000, false);
        if (!loading.completed) throw std::runtime_error("the loading scene did not complete");
    }
    ~HomeStageRig() override { engine::Log::SetConsoleEnabled(true); }

    // Opens the stage and runs its first frame.
    void Open() {
        engine_.scenes().CancelPendingLoads();
        engine_.scenes().LoadScene("HomeStageOnly");
        engine_.RunFrame();
        ASSERT_NE(stage_.background, nullptr);
        ASSERT_NE(stage_.character, nullptr);
    }

    void RunSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) engine_.RunFrame();
    }

    PlayerData& Data() { return *SingletonMono<PlayerData>::Instance(); }

    TempFolder data_;
    engine::Engine engine_;
    scenes::HomeStage stage_;
};

}  // namespace rr::test
