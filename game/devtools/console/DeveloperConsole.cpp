/*
 * Turns key presses into command lines and shows the log as rows of text. Update first reads the
 * keys, which change _typing, the history or the log's page, and then Refresh rewrites the row
 * texts from that state. Enabling the object claims the keyboard and builds the overlay; disabling
 * gives both up but leaves the log, history and typed text in place. _rows and _line point into
 * the overlay, so they are valid just while it exists.
 */
#include "game/devtools/console/DeveloperConsole.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameInitialManager.h"
#include "game/devtools/GMCommand.h"
#include "game/devtools/console/ConsoleOpener.h"

namespace rr {
namespace {

constexpr float kRowHeight = 52.0f;
constexpr float kMargin = 24.0f;
constexpr float kTypeSize = 38.0f;

engine::RectTransform& Rect(engine::GameObject& object) { return object.AddComponent<engine::RectTransform>(); }

// A row of text across the panel, `fromTop` rows down.
engine::Text& Row(engine::GameObject& panel, const char* name, float fromTop, glm::vec4 color) {
    engine::GameObject& object = engine::GameObject::Create(name, &panel.transform());
    auto& rect = Rect(object);
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // A row with fromTop 2 sits at -24 - 2 x 52 = -128, measured from the panel's top edge.
    rect.anchoredPosition = {0.0f, -kMargin - fromTop * kRowHeight};
    rect.sizeDelta = {-2.0f * kMargin, kRowHeight};
    auto& text = object.AddComponent<engine::Text>();
    text.alignment = engine::Text::Alignment::Left;
    text.fontSize = kTypeSize;
    text.bold = false;
    text.shadow = false;
    text.color = color;
    return text;
}

void DropCharacter(std::string& text) {
    if (text.empty()) return;
    // For a text ending in a two-byte character, end starts on its second byte, steps back to the
    // first, and the erase removes both.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // inside a UTF-8 sequence
    text.erase(end);
}

}  // namespace

engine::GameObject& DeveloperConsole::Build() {
    // Find also sees inactive objects, so a closed console is found and not made twice.
    if (DeveloperConsole* made = Find()) return made->gameObject();
    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    object.AddComponent<DeveloperConsole>();
    engine::DontDestroyOnLoad(object);
    object.SetActive(false);
    engine::GameObject& key = engine::GameObject::Create("ConsoleKey");
    key.AddComponent<ConsoleOpener>();
    engine::DontDestroyOnLoad(key);
    return object;
}

DeveloperConsole* DeveloperConsole::Find() { return engine::Engine::current().FindObjectOfType<DeveloperConsole>(true); }

bool DeveloperConsole::Toggle() {
    DeveloperConsole* console = Find();
    if (!console) return false;
    const bool open = !console->gameObject().activeSelf();
    GameInitialManager* start = GameInitialManager::IsNull() ? nullptr : GameInitialManager::Instance();
    // When the manager holds this very object as its gmCommand, the manager does the switching;
    // otherwise the object is switched directly.
    if (start && start->gmCommand.get() == &console->gameObject())
        start->ShowGM(open);
    else
        console->gameObject().SetActive(open);
    return true;
}

void DeveloperConsole::Awake() {
    // Guarded because OnEnable calls this as well: a second call must not throw away the rows kept
    // so far.
    if (!_log) _log = std::make_unique<ConsoleLog>(kRowWidth);
}

void DeveloperConsole::OnEnable() {
    Awake();  // a console made inactive has not woken yet
    gameObject().engine().input().SetKeyboardClaimed(true);  // typing steers nothing meanwhile
    MakeOverlay();
    Refresh();
}

void DeveloperConsole::OnDisable() {
    gameObject().engine().input().SetKeyboardClaimed(false);
    if (engine::GameObject* overlay = _overlay.get()) engine::Destroy(*overlay);
    _overlay = nullptr;
    // These are plain pointers into the overlay being destroyed; with them cleared, shownRows
    // gives nothing while the console is closed.
    _rows.clear();
    _line = nullptr;
}

void DeveloperConsole::MakeOverlay() {
    if (_overlay) return;
    engine::GameObject& panel = engine::GameObject::Create("ConsoleOverlay", &transform());
    auto& rect = Rect(panel);
    rect.sortingOrder = kSortingOrder;  // over every screen, made before it or after
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // The title, 14 log rows and the command line make 16 rows: 2 x 24 + 16 x 52 = 880.
    rect.sizeDelta = {0.0f, 2.0f * kMargin + (kPageRows + 2) * kRowHeight};
    auto& background = panel.AddComponent<engine::Image>();
    background.color = {0.02f, 0.03f, 0.06f, 0.92f};  // the text stays clear over a light screen
    background.raycastTarget = true;  // taps on the panel do not reach the game beneath
    Row(panel, "ConsoleTitle", 0.0f, {0.55f, 0.7f, 1.0f, 1.0f}).text =
        "Console: Return runs, Up/Down history, PgUp/PgDn pages, ` or Esc closes";
    _rows.clear();
    for (std::size_t i = 0; i < kPageRows; ++i)
        _rows.push_back(&Row(panel, "ConsoleRow", 1.0f + static_cast<float>(i), {0.92f, 0.92f, 0.92f, 1.0f}));
    _line = &Row(panel, "ConsoleLine", 1.0f + kPageRows, {1.0f, 0.9f, 0.4f, 1.0f});
    _overlay = &panel;
}

void DeveloperConsole::Submit(const std::string& line) {
    _history.Add(line);
    // Added before the command runs, so lines logged during the run land between the command and
    // its answer.
    _log->Add(kPrompt + line);
    const GMCommand::Answer answer = GMCommand::Run(line);
    if (!answer.text.empty()) _log->Add(answer.text);
    _log->ToNewest();
}

void DeveloperConsole::Update() {
    ReadKeys();
    Refresh();
}

void DeveloperConsole::ReadKeys() {
    const engine::Input& input = engine::Engine::current().input();
    // Characters are taken before keys, so text typed in the same frame as Return is part of the
    // line run. Control bytes and DEL are dropped; bytes from 0x80 up pass, which keeps UTF-8 text
    // whole.
    for (const char c : input.inputString())
        if (c != '`' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) _typing += c;  // the opening key is not typed
    for (const engine::Key key : input.keysDown()) {
        switch (key) {
            case engine::Key::Return: {
                const std::string line = std::move(_typing);
                // A moved-from string has no promised content, so it is emptied outright.
                _typing.clear();
                Submit(line);
                break;
            }
            case engine::Key::Backspace: DropCharacter(_typing); break;
            case engine::Key::Up:
                // Up is given the current text because the first step of a walk saves it for Down
                // to bring back.
                if (auto older = _history.Up(_typing)) _typing = std::move(*older);
                break;
            case engine::Key::Down:
                if (auto newer = _history.Down()) _typing = std::move(*newer);
                break;
            case engine::Key::PageUp: _log->PageUp(kPageRows); break;
            case engine::Key::PageDown: _log->PageDown(kPageRows); break;
            case engine::Key::Escape:
                if (gameObject().activeSelf()) Toggle();
                // Keys listed after Escape in the same frame are ignored, since the console is
                // closing.
                return;
            default: break;
        }
    }
}

std::vector<std::string> DeveloperConsole::shownRows() const {
    std::vector<std::string> rows;
    for (const engine::Text* row : _rows) rows.push_back(row->text);
    if (_line) rows.push_back(_line->text);
    return rows;
}

void DeveloperConsole::Refresh() {
    if (!_overlay || !_log) return;
    const std::vector<std::string> page = _log->Page(kPageRows);
    // The newest rows sit at the bottom, just above the command line.
    const std::size_t blank = kPageRows - page.size();
    // A page of 5 rows leaves 9 blank: rows 0 to 8 are empty and row 9 shows page[0]. Page gives
    // at most kPageRows rows, so the blank count cannot wrap below zero.
    for (std::size_t i = 0; i < kPageRows; ++i) _rows[i]->text = i < blank ? std::string() : page[i - blank];
    std::string line = kPrompt + _typing + "_";
    if (const std::size_t below = _log->rowsBelow(); below > 0) line += "   (" + std::to_string(below) + " newer rows below)";
    _line->text = std::move(line);
}

}  // namespace rr
