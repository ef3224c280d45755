#pragma once
// Print: the colour logger of loading messages. With editor colours on (a development-build
// switch) each line of the text is wrapped in a "<color=...>" tag that the developer's console
// shows in colour; otherwise the text is logged unchanged. Lines are info lines.

#include <glm/vec4.hpp>

#include <atomic>
#include <string>
#include <string_view>

namespace rr {

class Print {
public:
    /// The palette of loading messages.
    struct C5 {
        static constexpr std::string_view Red = "#ef476f";
        static constexpr std::string_view Yellow = "#ffd166";
        static constexpr std::string_view Green = "#06d6a0";
        static constexpr std::string_view Blue = "#118ab2";
        static constexpr std::string_view Black = "#073b4c";
    };

    static void Log(std::string_view message);
    /// `color` is a colour text the console understands: "#rrggbb" or a name such as "grey".
    static void LogColor(std::string_view message, std::string_view color);
    /// `color` is RGBA in [0, 1]; the alpha is ignored.
    static void LogColor(std::string_view message, const glm::vec4& color);
    /// "#rrggbb" in lower case: each of red, green and blue times 255, truncated to a byte (values
    /// outside [0, 1] are clamped). The alpha is ignored.
    static std::string ToHexString(const glm::vec4& color);

    /// Running inside the editor: development builds turn this on to see coloured lines. Off by default.
    static void SetEditorColours(bool enabled) { editorColours_.store(enabled, std::memory_order_relaxed); }
    static bool editorColours() { return editorColours_.load(std::memory_order_relaxed); }

private:
    /// The text LogColor writes for `message` under the current switch.
    static std::string Colored(std::string_view message, std::string_view color);

    static inline std::atomic<bool> editorColours_{false};
};

}  // namespace rr
