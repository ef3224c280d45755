#pragma once
// OnScreenMessagePresenter: the toast service that carries the game's short notices to the player
// ("You don't have enough Gems!"). Each message is a text label under `canvas` that stays for
// msgDuration seconds of game time and then goes back to a small pool of message objects.
// Listens to: NoticeService::OnNotice while enabled (shows each notice that services and data raise).
// Still to come: the message template and its animation (scale up, rise, fade out), which need
// the tween facility; until then a message shows at once and disappears at the end of its time.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/OwnedConnection.h"

#include <string>
#include <vector>

namespace rr {

class OnScreenMessagePresenter final : public engine::Component {
    RR_COMPONENT(OnScreenMessagePresenter)

public:
    /// Where messages are placed; scene data. Without one they go under the presenter's object.
    engine::Ref<engine::GameObject> canvas;
    /// Seconds a message lives.
    float msgDuration = 3.0f;

    /// Shows `msg` for msgDuration seconds.
    void ShowMessage(const std::string& msg);

    /// The texts on screen now, oldest first.
    std::vector<std::string> VisibleMessages() const;

    /// Message objects kept for reuse beyond the ones on screen.
    static constexpr int kPoolMaxSize = 3;

protected:
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject& TakeMessageObject();
    engine::Routine ReturnAfter(engine::Ref<engine::GameObject> message, float seconds);

    std::vector<engine::Ref<engine::GameObject>> _poolMessageObj;  ///< idle message objects
    std::vector<engine::Ref<engine::GameObject>> _shown;           ///< on screen, oldest first
    OwnedConnection _notices;
};

}  // namespace rr
