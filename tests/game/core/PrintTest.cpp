/*
 * Pins how coloured log lines are built. With editor colours off the text passes through
 * untouched; with them on, LogColor wraps each line of the text in its own colour tag, while Log
 * stays plain. Colours are given as a name, a C5 value or a vector, the last being turned into a
 * hex string.
 */
#include "game/core/Print.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class PrintTest : public ::testing::Test {
protected:
    // The editor switch belongs to Print and not to the fixture, so it is turned off here for the
    // tests that expect plain text.
    ~PrintTest() override { Print::SetEditorColours(false); }

    std::vector<std::string> Info() const { return log.texts(LogLevel::Info); }
    LogCapture log;
};

TEST_F(PrintTest, ToHexString) {
    struct Case {
        glm::vec4 color;
        const char* hex;
    };
    // Each channel is scaled by 255 and cut to a whole number: 0.999 gives 254.7, so fe, 0.5 gives
    // 127.5, so 7f, and 0.0627 gives 15.99, so 0f.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, "#ff0000"},
        {{0.0f, 0.0f, 0.0f, 0.0f}, "#000000"},
        {{0.999f, 0.5f, 0.0627f, 1.0f}, "#fe7f0f"},     // truncated, never rounded
        {{0.999f, 0.5f, 0.0627f, 0.25f}, "#fe7f0f"},    // alpha ignored
        {{0.0235f, 0.839f, 0.627f, 1.0f}, "#05d59f"},
        {{1.5f, -0.2f, 1.0f, 1.0f}, "#ff00ff"},        // out of range: clamped
    };
    for (const Case& c : cases) EXPECT_EQ(Print::ToHexString(c.color), c.hex);
}

TEST_F(PrintTest, OutsideTheEditorTextIsUnchanged) {
    Print::Log("plain");
    Print::LogColor("Load Shop List JSON: {\n}", Print::C5::Yellow);
    Print::LogColor("grey line", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Info(), (std::vector<std::string>{"plain", "Load Shop List JSON: {\n}", "grey line"}));
}

TEST_F(PrintTest, InsideTheEditorEveryLineIsColoured) {
    Print::SetEditorColours(true);
    Print::LogColor("one line", "grey");
    // Both \n and \r\n count as one line break, and the tagged lines are joined with \n alone.
    Print::LogColor("a\nb\r\nc", Print::C5::Red);
    // A break at the end leaves an empty last line, which gets its own pair of tags.
    Print::LogColor("end\n", Print::C5::Green);
    Print::LogColor("value", glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
    Print::Log("never coloured");
    EXPECT_EQ(Info(), (std::vector<std::string>{
                          "<color=grey>one line</color>",
                          "<color=#ef476f>a</color>\n<color=#ef476f>b</color>\n<color=#ef476f>c</color>",
                          "<color=#06d6a0>end</color>\n<color=#06d6a0></color>",
                          "<color=#ff0000>value</color>",
                          "never coloured",
                      }));
}

}  // namespace
}  // namespace rr
