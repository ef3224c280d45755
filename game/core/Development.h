#pragma once
// Development: the developer log. Every developer line goes through one switch (isActiveLog),
// which the start-up settings can turn off. Safe to call from any thread (the remote-configuration
// continuations log from background threads).

#include <atomic>
#include <string_view>

namespace rr {

/// Kinds of developer line; the numbers are part of the contract (settings and callers pass them).
enum class LogType : int {
    Error = 0,
    Assert = 1,  ///< written nowhere
    Warning = 2,
    Info = 3,
};

class Development {
public:
    /// True when the program starts.
    static bool isActiveLog() { return isActiveLog_.load(std::memory_order_relaxed); }
    static void SetActiveLog(bool value) { isActiveLog_.store(value, std::memory_order_relaxed); }

    /// Nothing while the switch is off; otherwise an error, warning or info line by type. Assert
    /// writes nothing; any value outside the enumeration writes an error line.
    static void Log(std::string_view message, LogType logType = LogType::Info);

private:
    static inline std::atomic<bool> isActiveLog_{true};
};

}  // namespace rr
