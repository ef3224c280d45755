#pragma once
// Key: the keyboard keys the game reads — the developer console's editing and paging keys and the
// key that opens it. Typed characters come as text (RawInput::text), not as keys.
// Does not: name letters or digits (they arrive as text), or carry modifiers.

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
};

std::string_view ToString(Key key);

}  // namespace engine
