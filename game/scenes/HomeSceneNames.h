#pragma once
// Names in the home scene that code outside it relies on: the autopilot and the headless game find
// the button that plays the current song by its object's name, as a player finds it by sight.

#include <string_view>

namespace rr::scenes {

/// The home screen's canvas root.
inline constexpr std::string_view kHomeCanvasName = "HomeCanvas";
/// The object (inside the home canvas, at any depth) whose Button plays the current song: the
/// current-song cell of the list's header.
inline constexpr std::string_view kPlayCurrentSongButtonName = "PlayCurrentSong";

}  // namespace rr::scenes
