#pragma once
// The engine demo scene that rhythm-runner plays until the game's own scenes exist: a runner box
// stands still while a strip of tiles slides toward it; an autopilot drags a finger so the runner
// meets each tile, and the trigger pass counts the tiles it touched.

#include <cstdint>

namespace rr::app {

struct DemoStats {
    int tilesPassed = 0;  // tiles that went behind the runner
    int tilesMet = 0;     // of those, tiles the runner's box touched
    int beats = 0;         // ticks of the half-second beat routine
    std::uint64_t frames = 0;
    std::uint64_t physicsSteps = 0;
};

/// Registers the scene "EngineDemo" with the current engine; `stats` must outlive the scene.
void RegisterDemoScene(DemoStats& stats);

}  // namespace rr::app
