#pragma once
// Time and Application: the current engine's clock and process-wide facts, as static accessors.

#include "engine/core/Engine.h"

namespace engine {

struct Time {
    /// Seconds of this frame, scaled; inside FixedUpdate, the physics step.
    static float deltaTime() { return static_cast<float>(Engine::current().time().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(Engine::current().time().unscaledDeltaTime); }
    static float fixedDeltaTime() { return static_cast<float>(Engine::current().time().fixedDeltaTime); }
    static float time() { return static_cast<float>(Engine::current().time().time); }
    static float unscaledTime() { return static_cast<float>(Engine::current().time().unscaledTime); }
    static float fixedTime() { return static_cast<float>(Engine::current().time().fixedTime); }
    static float realtimeSinceStartup() {
        return static_cast<float>(Engine::current().time().realtimeSinceStartup);
    }
    static float timeScale() { return static_cast<float>(Engine::current().time().timeScale); }
    /// 0 stops physics steps and scaled waits; real-time waits go on.
    static void setTimeScale(float scale) { Engine::current().time().timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::uint64_t frameCount() { return Engine::current().time().frameCount; }
};

struct Application {
    static int targetFrameRate() { return Engine::current().time().targetFrameRate; }
    static void setTargetFrameRate(int fps) { Engine::current().time().targetFrameRate = fps; }
    static bool isPlaying() { return Engine::currentOrNull() != nullptr; }
    static void Quit() { Engine::current().Quit(); }
    static const std::filesystem::path& persistentDataPath() { return Engine::current().persistentDataPath(); }
    static const std::filesystem::path& streamingAssetsPath() { return Engine::current().streamingAssetsPath(); }
};

}  // namespace engine
