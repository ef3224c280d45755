// The developer console: its history walk, the log's paging, and the console itself driven by
// keys and typed text: opened by the backquote key, a command typed and run, its answer shown,
// closed again.

#include "game/devtools/console/ConsoleHistory.h"
#include "game/devtools/console/ConsoleLog.h"
#include "game/devtools/console/DeveloperConsole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rr {
namespace {

// A history of three lines. The first Up of a walk keeps the text being typed, and Down past the
// newest line hands it back; text given to later Up calls is dropped.
TEST(ConsoleHistoryTest, UpAndDownWalkTheLinesAndComeBackToWhatWasTyped) {
    ConsoleHistory history(3);
    EXPECT_EQ(history.Up("x"), std::nullopt) << "nothing to walk";
    // Of the six lines the second "b" and the blank are skipped, leaving a, b, c, d; the limit of
    // three then pushes out "a".
    for (const char* line : {"a", "b", "b", "  ", "c", "d"}) history.Add(line);
    EXPECT_EQ(history.lines(), (std::vector<std::string>{"b", "c", "d"})) << "repeats and blanks left out, the oldest gone";
    EXPECT_EQ(history.Down(), std::nullopt) << "no walk under way";
    EXPECT_EQ(history.Up("half-typed"), "d");
    EXPECT_EQ(history.Up("ignored"), "c");
    EXPECT_EQ(history.Up(""), "b");
    EXPECT_EQ(history.Up(""), std::nullopt) << "the oldest line stays";
    EXPECT_EQ(history.Down(), "c");
    EXPECT_EQ(history.Down(), "d");
    EXPECT_EQ(history.Down(), "half-typed");
    EXPECT_EQ(history.Down(), std::nullopt);
    // Leaves a walk standing on "d", so the Add below has something to end; if the old position
    // were kept, the next Up would give a line older than "e".
    history.Up("");
    history.Add("e");  // running a line ends the walk
    EXPECT_EQ(history.Up(""), "e");
}

TEST(ConsoleLogTest, PagesStopAtBothEndsAndAPagedUpViewStaysPut) {
    // Rows are up to 10 characters wide and at most 100 are kept, so each line here fills one row
    // and none is dropped.
    ConsoleLog log(10, 100, false);
    for (int i = 0; i < 10; ++i) log.Add("line " + std::to_string(i));
    EXPECT_EQ(log.Page(4), (std::vector<std::string>{"line 6", "line 7", "line 8", "line 9"}));
    log.PageUp(4);
    EXPECT_EQ(log.Page(4), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5"}));
    // Four rows are already below the view. Four more would make eight, but with ten rows and a
    // page of four the view stops at six.
    log.PageUp(4);
    EXPECT_EQ(log.Page(4).front(), "line 0") << "the oldest page starts at the oldest row";
    log.PageUp(4);
    EXPECT_EQ(log.Page(4).front(), "line 0");
    log.Add("line 10");
    EXPECT_EQ(log.Page(4).front(), "line 0") << "a new row does not move a paged-up view";
    // Eleven rows are held and the view shows rows 0 to 3, so rows 4 to 10 lie below: six before
    // the new row, seven after it.
    EXPECT_EQ(log.rowsBelow(), 7u);
    // The rows below go from 7 to 3 to 0, and the third call stays at 0 instead of running past
    // the newest row.
    log.PageDown(4);
    log.PageDown(4);
    log.PageDown(4);
    EXPECT_EQ(log.rowsBelow(), 0u);
    EXPECT_EQ(log.Page(4).back(), "line 10");
    log.Add("more");
    EXPECT_EQ(log.Page(1).back(), "more") << "the newest page follows new rows";
}

TEST(ConsoleLogTest, LongLinesGoOnOverRowsAtSpacesWithoutSplittingACharacterAndTheOldestRowsGo) {
    // Four characters to a row and seven rows kept. The three lines make 3, 3 and 3 rows, so the
    // two oldest, "abcd" and "efgh", drop out.
    ConsoleLog log(4, 7, false);
    log.Add("abcdefghij");
    // Width is counted in characters, not bytes: "été€" fills a row of four though it takes eight
    // bytes in UTF-8. The line break starts a new row for "z".
    log.Add("été€x\nz");
    log.Add("ab cd efgh");
    // Asking for ten rows when seven are held gives just the seven. "ab cd" would need five
    // characters, so it breaks at the space, which is dropped.
    EXPECT_EQ(log.Page(10), (std::vector<std::string>{"ij", "été€", "x", "z", "ab", "cd", "efgh"}));
    EXPECT_EQ(log.rowCount(), 7u) << "the oldest row went first";
}

TEST(ConsoleLogTest, EngineLogLinesAreCapturedWithTheirLevel) {
    engine::LogCapture quiet;
    ConsoleLog log(80);
    engine::Log::Info("plain");
    engine::Log::Warning("careful");
    EXPECT_EQ(log.Page(2), (std::vector<std::string>{"plain", "[warning] careful"}));
}

// Keys and typed text, one frame's worth at a time.
class KeyboardInput final : public engine::InputSource {
public:
    // The exchange empties both buffers as it hands them over, so a press or a piece of text lasts
    // for a single frame and does not repeat on the next.
    void Poll(engine::RawInput& raw) override {
        raw.keys = std::exchange(keys_, {});
        raw.text = std::exchange(text_, {});
    }
    void Press(engine::Key key) { keys_.push_back(key); }
    void Type(std::string text) { text_ += text; }

private:
    std::vector<engine::Key> keys_;
    std::string text_;
};

class DeveloperConsoleTest : public test::EngineTest {
protected:
    // The member initializers below run before this body, so keyboard_ already exists when the
    // engine is given it.
    DeveloperConsoleTest() { engine_.SetInputSource(keyboard_); }
    // The quality level is shared beyond the fixture, and one test sets it to 1; without this
    // reset a later test that expects "High (2)" could read the changed level.
    ~DeveloperConsoleTest() override { engine::QualitySettings::current().SetQualityLevel(engine::QualitySettings::kDefaultLevel); }

    void Press(engine::Key key) {
        keyboard_->Press(key);
        Frames(1);
    }
    void Type(const std::string& text) {
        keyboard_->Type(text);
        Frames(1);
    }
    std::vector<std::string> Rows() const { return console_->shownRows(); }

    engine::LogCapture quiet_;
    std::shared_ptr<KeyboardInput> keyboard_ = std::make_shared<KeyboardInput>();
    engine::GameObject& object_ = DeveloperConsole::Build();
    // Must stay declared after object_, since members are initialized in that order and this one
    // is looked up on it.
    DeveloperConsole* console_ = object_.GetComponent<DeveloperConsole>();
};

TEST_F(DeveloperConsoleTest, TheBackquoteOpensItACommandRunsAndItsAnswerShows) {
    Frames(1);
    EXPECT_FALSE(object_.activeSelf()) << "closed at start";
    // Queued without running a frame, so the character and the key press below reach the console
    // in the same poll.
    keyboard_->Type("`");  // the key's own character is not typed into the line
    Press(engine::Key::Backquote);
    ASSERT_TRUE(object_.activeSelf());
    ASSERT_NE(console_->overlay(), nullptr);
    EXPECT_EQ(Rows().back(), "> _");
    // Backspace takes off the "0" and the "1" replaces it, so the line that runs is "quality 1".
    Type("quality 0");
    Press(engine::Key::Backspace);
    Type("1");
    EXPECT_EQ(Rows().back(), "> quality 1_");
    Press(engine::Key::Return);
    const std::vector<std::string> rows = Rows();
    // The size is unsigned, so with fewer than three rows the index size() - 3 would wrap round;
    // the assert stops the test first.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 3], "> quality 1");
    EXPECT_EQ(rows[rows.size() - 2], "Quality now set to: Medium (1)");
    EXPECT_EQ(rows.back(), "> _");
    EXPECT_EQ(engine::QualitySettings::current().GetQualityLevel(), 1);

    Type("nonsense");
    Press(engine::Key::Return);
    // This row has 42 characters, and " commands" would make it 51, more than a row holds.
    EXPECT_EQ(Rows()[Rows().size() - 3], "Unknown command \"nonsense\"; Help lists the");
    EXPECT_EQ(Rows()[Rows().size() - 2], "commands") << "a long answer goes on at a space";
    // The first Up brings back "nonsense", the newest line, and the second the one before it.
    Press(engine::Key::Up);
    Press(engine::Key::Up);
    EXPECT_EQ(Rows().back(), "> quality 1_");
    Press(engine::Key::Backquote);
    EXPECT_FALSE(object_.activeSelf());
    EXPECT_EQ(console_->overlay(), nullptr) << "the overlay goes with it";
}

TEST_F(DeveloperConsoleTest, PageUpShowsOlderLogLinesAndEscapeCloses) {
    // Logged while the console is still closed: the log collects lines whether or not the overlay
    // is there to show them.
    for (int i = 0; i < 40; ++i) engine::Log::Info("entry " + std::to_string(i));
    Press(engine::Key::Backquote);
    EXPECT_EQ(Rows()[DeveloperConsole::kPageRows - 1], "entry 39");
    Press(engine::Key::PageUp);
    EXPECT_EQ(Rows()[DeveloperConsole::kPageRows - 1], "entry " + std::to_string(39 - DeveloperConsole::kPageRows));
    // One page up leaves a page's worth of newer rows below, here 14, so the last log row shown is
    // entry 25. The count appears in the bottom row.
    EXPECT_NE(Rows().back().find("14 newer rows below"), std::string::npos) << Rows().back();
    Press(engine::Key::PageDown);
    EXPECT_EQ(Rows()[DeveloperConsole::kPageRows - 1], "entry 39");
    Press(engine::Key::Escape);
    EXPECT_FALSE(object_.activeSelf());
}

TEST_F(DeveloperConsoleTest, AScreenMadeWhileItIsOpenGoesUnderIt) {
    Press(engine::Key::Backquote);
    // Puts an answer on the page before the new screen appears, so the test can see that the text
    // outlives the overlay that showed it.
    Type("CheckQuality");
    Press(engine::Key::Return);
    engine::GameObject& screen = engine::GameObject::Create("LateScreen");
    screen.AddComponent<engine::RectTransform>();
    Frames(1);
    std::vector<engine::GameObject*> roots;
    engine::FindCanvasRoots(engine_, roots);
    ASSERT_FALSE(roots.empty());
    ASSERT_NE(console_->overlay(), nullptr);
    // The roots are listed in drawing order, so the last one lies on top.
    EXPECT_EQ(roots.back(), console_->overlay()) << "the console is drawn last, over the new screen";
    EXPECT_EQ(Rows()[Rows().size() - 2], "High (2)") << "the remade overlay shows the same page";
    EXPECT_EQ(std::count(roots.begin(), roots.end(), console_->overlay()), 1);
    // One more frame lets the replaced overlay leave the list. The count then goes by name,
    // because a pointer to the new overlay could not reveal a leftover old one.
    Frames(1);
    engine::FindCanvasRoots(engine_, roots);
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](engine::GameObject* root) { return root->name() == "ConsoleOverlay"; }), 1)
        << "the old overlay is gone";
}

}  // namespace
}  // namespace rr
