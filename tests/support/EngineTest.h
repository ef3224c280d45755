#pragma once
// A fresh headless engine for each test: fixed 1/60 s frames, scripted input, an empty scene.

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace rr::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine_(MakeConfig()), input_(std::make_shared<engine::ScriptedInput>()) {
        engine_.SetInputSource(input_);
        engine_.scenes().Register("Test", [] {});
        engine_.scenes().LoadScene("Test");
    }

    static engine::EngineConfig MakeConfig() {
        engine::EngineConfig config;
        config.fixedFrameTime = 1.0 / 60.0;
        return config;
    }

    engine::Engine engine_;
    std::shared_ptr<engine::ScriptedInput> input_;
};

}  // namespace rr::test
