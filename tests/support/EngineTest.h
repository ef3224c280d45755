#pragma once
// A fresh headless engine for each test: fixed 1/60 s frames, scripted input, an empty scene "Test".
// Derived fixtures may pass their own configuration (another frame time, step cap, ...).
// Probe() adds a HookProbe that writes into the fixture's journal, which outlives the engine so
// the hooks of the engine's own teardown can still write to it.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/HookProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace rr::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : EngineTest(MakeConfig()) {}
    explicit EngineTest(const engine::EngineConfig& config)
        : engine_(config), input_(std::make_shared<engine::ScriptedInput>()) {
        engine_.SetInputSource(input_);
        engine_.scenes().Register("Test", [] {});
        engine_.scenes().LoadScene("Test");
    }

    static engine::EngineConfig MakeConfig(double frameTime = 1.0 / 60.0) {
        engine::EngineConfig config;
        config.fixedFrameTime = frameTime;
        return config;
    }
    /// The default configuration reading the shipped data of `assets`.
    static engine::EngineConfig WithAssets(const std::filesystem::path& assets) {
        engine::EngineConfig config = MakeConfig();
        config.streamingAssetsPath = assets;
        return config;
    }

    void Frames(int count) { engine_.RunFrames(count); }
    std::uint64_t frame() const { return engine_.time().frameCount; }

    HookProbe& Probe(engine::GameObject& go, const std::string& tag) {
        return go.AddComponent<HookProbe>(tag, &journal_);
    }
    /// The lines written since the last call.
    HookJournal TakeJournal() { return std::exchange(journal_, {}); }

    HookJournal journal_;  // before the engine: destroyed after it
    engine::Engine engine_;
    std::shared_ptr<engine::ScriptedInput> input_;
};

}  // namespace rr::test
