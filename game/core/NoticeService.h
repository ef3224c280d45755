#pragma once
// NoticeService: how services and data tell the player something short ("You don't have enough
// Gems!"): they raise a notice, and whichever screen shows notices (the toast presenter) listens.
// So a service never needs a screen, and works the same with none in the scene: a notice that no
// one listens to goes to the developer log instead, so that it is not lost in a headless run.
// Listeners run in the order they were added; a listener holds its connection and removes it when
// it goes (OwnedConnection).
// Does not: queue notices for a screen that comes later, or cross threads (main thread only).

#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace rr {

class NoticeService {
public:
    /// Raised with the text of each notice.
    static inline engine::Event<const std::string&> OnNotice;

    /// Tells the player `text`: raises OnNotice, or, with no listener, writes a developer line.
    static void Show(std::string_view text);
};

}  // namespace rr
