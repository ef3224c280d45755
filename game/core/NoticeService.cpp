/*
 * Picks between the event and the developer log by listener count; the log's own switch can
 * silence the latter.
 */
#include "game/core/NoticeService.h"

#include "game/core/Development.h"

namespace rr {

void NoticeService::Show(std::string_view text) {
    if (OnNotice.ListenerCount() == 0) {
        Development::Log("Notice with no screen to show it: " + std::string(text));
        return;
    }
    OnNotice.Invoke(std::string(text));
}

}  // namespace rr
