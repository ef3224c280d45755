#pragma once
// A headless run of the loading scene: builds it in a given engine and runs frames until the
// awaitor reports that every loader is done, noting each loader's start and completion and every
// progress report on the way. Used by rr-tool and the loading benchmark.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace rr::scenes {

struct LoadingStep {
    enum class Kind { Start, Done, Progress };
    Kind kind = Kind::Progress;
    std::string loader;   ///< for Start and Done
    float progress = 0;   ///< for Progress
    double time = 0;      ///< game seconds when it happened
    std::uint64_t frame = 0;
};

struct LoadingRun {
    bool completed = false;  ///< OnAllDependenciesCompleted was raised
    std::vector<LoadingStep> steps;
    std::uint64_t frames = 0;  ///< frames run
    double seconds = 0;        ///< game seconds at the end
    /// The loaders that did not complete, in loading order, each with whether it had started.
    std::vector<std::pair<std::string, bool>> unfinished;
};

/// Registers and loads the loading scene in `engine` and runs up to `maxFrames` frames until the
/// loading completes. Before each frame it waits for the asset reads started so far, so that the
/// run is repeatable. Steps are noted only when `noteSteps` is set.
LoadingRun RunLoadingScene(engine::Engine& engine, int maxFrames, bool noteSteps = true);

}  // namespace rr::scenes
