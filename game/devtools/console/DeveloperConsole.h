#pragma once
// DeveloperConsole: the developers' command console, an overlay over the top of the game window.
// While open it shows a page of the console's log (every engine log line since start-up, the
// commands run and their answers; ConsoleLog) above a command line. Typed text goes into the
// command line; Return runs it (GMCommand) and prints the answer; Backspace deletes the last
// character; Up and Down walk the history (ConsoleHistory); Page Up and Page Down page the log;
// Escape closes the console. The backquote key and the developer aids' Console button open and
// close it (ConsoleOpener, ConsoleButton, Toggle), through GameInitialManager::ShowGM when the run has one.
// The overlay is made each time the console opens, a canvas root of the highest sorting order
// (kSortingOrder), so it is drawn over every screen, those made after it included. It is removed
// when the console closes. The log is kept while closed.
// Build() makes it in the loading scene, kept across scenes and hidden at start.
// Does not: edit within the line (no cursor), complete names, or take taps meant for the game
// beneath (its panel takes them).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/devtools/console/ConsoleHistory.h"
#include "game/devtools/console/ConsoleLog.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace rr {

class DeveloperConsole final : public engine::Component {
    RR_COMPONENT(DeveloperConsole)

public:
    static constexpr std::size_t kPageRows = 14;
    static constexpr std::size_t kRowWidth = 46;  ///< characters of a row at the console's type size
    /// The overlay's canvas sorting order: above every screen and the frame-rate meter.
    static constexpr int kSortingOrder = 2000;
    inline static const char* kObjectName = "DeveloperConsole";
    inline static const char* kPrompt = "> ";

    DeveloperConsole() = default;
    /// A copy starts with a log and history of its own.
    DeveloperConsole(const DeveloperConsole& other) : engine::Component(other) {}

    /// Makes the console (closed) on an object kept across scenes, and the key that opens it;
    /// returns the console's object. A run that has one already gets that one.
    static engine::GameObject& Build();
    /// Opens a closed console, closes an open one; false when the run has no console.
    static bool Toggle();
    static DeveloperConsole* Find();

    /// Runs a line as Return does: prints it after the prompt, then its answer; keeps it in the history.
    void Submit(const std::string& line);
    /// What the command line holds.
    const std::string& typing() const { return _typing; }
    void SetTyping(std::string text) { _typing = std::move(text); }

    ConsoleLog& log() { return *_log; }
    ConsoleHistory& history() { return _history; }
    /// The overlay's rows (log page, then the command line) while open.
    std::vector<std::string> shownRows() const;
    engine::GameObject* overlay() const { return _overlay.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadKeys();
    void Refresh();
    void MakeOverlay();

    std::unique_ptr<ConsoleLog> _log;
    ConsoleHistory _history;
    std::string _typing;
    engine::Ref<engine::GameObject> _overlay;
    std::vector<engine::Text*> _rows;
    engine::Text* _line = nullptr;
};

}  // namespace rr
