#pragma once
// GMCommand: the developer console's commands. A command has a name (matched without regard to
// case), a help text and a handler that takes the arguments and returns the text the console
// prints. The built-in set: Help, Quality, CheckQuality, InitAds, AdsFull, AdsReward, AdsBanner;
// other features add theirs with Register. A line is run by splitting it at white space: the first
// word names the command, the rest are its arguments.
// Handlers report bad arguments by throwing CommandError (the console prints its text); an unknown
// command's answer names it and points at Help. Lines the commands cause later (an ad's outcome)
// go to the engine's log, which the console shows.
// One set for the process; main thread only.
// Does not: draw, read keys, or keep a history (DeveloperConsole does).

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// Bad arguments for a command; the message is the answer printed.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GMCommand {
public:
    using Arguments = std::vector<std::string>;
    using Handler = std::function<std::string(const Arguments&)>;

    struct Answer {
        std::string text;
        bool ok = true;  ///< false: an unknown command, bad arguments or a failing handler
    };

    /// Adds a command, or replaces the one of that name (in any case). `help` is one line that
    /// starts with the command's usage, e.g. "Quality LEVEL: sets ...".
    static void Register(std::string name, std::string help, Handler handler);
    /// Removes a command; false when there was none of that name.
    static bool Unregister(std::string_view name);
    /// The commands' names as registered, built-ins first.
    static std::vector<std::string> Names();

    /// Runs one line. An empty line answers "" (ok).
    static Answer Run(std::string_view line);
    /// Runs the command `name` with `arguments`.
    static Answer Execute(std::string_view name, const Arguments& arguments);
    /// The line split at white space.
    static Arguments Split(std::string_view line);

    /// The help of every command, one a line, or of the one named; an unknown name is a CommandError.
    static std::string Help(std::string_view name = {});
    /// The quality level in force: its name + " (" + its index + ")".
    static std::string CheckQuality();
};

}  // namespace rr
