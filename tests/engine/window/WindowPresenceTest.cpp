/*
 * Plays short sequences of lost and regained window aspects into a fresh presence object and
 * compares its final away state with a table. Rows with events left out show which gains imply
 * others.
 */
#include "engine/window/WindowPresence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// One window event: an aspect lost ('-') or regained ('+').
struct Event {
    char sign;
    WindowPresence::Aspect aspect;
};

struct Case {
    std::string name;
    std::vector<Event> events;
    bool away;
};

constexpr auto F = WindowPresence::Focus;
constexpr auto S = WindowPresence::Shown;
constexpr auto R = WindowPresence::Restored;

// Regained focus or a restore also clears a lost Shown, since a window that has either must be
// visible. The reverse does not hold: Shown leaves a minimised window away, and Restored does not
// bring back the focus.
TEST(WindowPresence, IsAwayWhileAnyAspectIsLostAndNeverStuckByAMissedEvent) {
    const std::vector<Case> cases = {
        {"a new window", {}, false},
        {"focus lost", {{'-', F}}, true},
        {"focus lost and back", {{'-', F}, {'+', F}}, false},
        {"minimised: hidden, minimised, unfocused", {{'-', S}, {'-', R}, {'-', F}}, true},
        {"minimised and restored in full", {{'-', S}, {'-', R}, {'-', F}, {'+', S}, {'+', R}, {'+', F}}, false},
        {"restored, still out of focus", {{'-', R}, {'-', F}, {'+', R}}, true},
        {"hidden, shown again", {{'-', S}, {'+', S}}, false},
        {"hidden, the focus back without a shown event", {{'-', S}, {'-', F}, {'+', F}}, false},
        {"minimised, restored without a shown event", {{'-', S}, {'-', R}, {'+', R}}, false},
        {"shown while minimised", {{'-', R}, {'+', S}}, true},
        {"focus gained twice", {{'+', F}, {'+', F}}, false},
    };
    for (const Case& c : cases) {
        WindowPresence presence;
        for (const Event& e : c.events) {
            if (e.sign == '-')
                presence.Went(e.aspect);
            else
                presence.Came(e.aspect);
        }
        // Only the state after the last event is checked, not the steps between.
        EXPECT_EQ(presence.away(), c.away) << c.name;
    }
}

}  // namespace
}  // namespace engine
