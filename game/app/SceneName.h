#pragma once
// SceneName: the scenes the scene loader switches to; each is loaded by its name ("Home",
// "Gameplay"). The loading scene, where every run starts, is not one of them.

#include <cstdint>
#include <string_view>

namespace rr {

/// The scene a run starts in: it loads the game's data, then makes the first switch.
inline constexpr std::string_view kLoadingSceneName = "Loading";

enum class SceneName : std::int32_t { Home = 0, Gameplay = 1 };

/// The scene's name as the engine knows it; "" for a value outside the enumeration.
constexpr std::string_view ToString(SceneName scene) {
    switch (scene) {
        case SceneName::Home: return "Home";
        case SceneName::Gameplay: return "Gameplay";
    }
    return "";
}

}  // namespace rr
