#pragma once
// SceneName: the scenes the scene loader switches to; each is loaded by its name ("Home",
// "Gameplay").

#include <cstdint>
#include <string_view>

namespace rr {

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
