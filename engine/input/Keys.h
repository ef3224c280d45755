#pragma once
// Key: the keyboard keys the game reads — the developer console's editing and paging keys and the
// key that opens it, and the keys that steer, touch, pause and move the buttons' focus. Typed
// characters come as text (RawInput::text) as well.
// PadButton: the gamepad buttons the game reads (a controller laid out as SDL's game controller).
// Does not: name letters or digits beyond the steering ones, or carry modifiers.

#include <cstddef>
#include <string_view>

namespace engine {

enum class Key {
    Backquote,  ///< the key left of 1 on a US layout (opens the developer console)
    Return,
    Backspace,
    Delete,
    Escape,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Space,
    A,  ///< by place: the key left of S on any layout
    D,
    Count  ///< not a key: how many there are
};

enum class PadButton {
    A,  ///< the bottom face button
    B,  ///< the right face button
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count  ///< not a button: how many there are
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);

std::string_view ToString(Key key);
std::string_view ToString(PadButton button);

}  // namespace engine
