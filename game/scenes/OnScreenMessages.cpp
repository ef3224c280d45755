/*
 * Copies one screen family under the canvas; the empty path makes ScreenPart look for the
 * presenter on the copy's root.
 */
#include "game/scenes/OnScreenMessages.h"

#include "game/scenes/ScreenTemplates.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"

namespace rr::scenes {

OnScreenMessagePresenter& BuildOnScreenMessages(engine::Transform& canvas) {
    engine::GameObject& layer = CopyScreens("OnScreenMessages", &canvas);
    return ScreenPart<OnScreenMessagePresenter>(layer, "");
}

}  // namespace rr::scenes
