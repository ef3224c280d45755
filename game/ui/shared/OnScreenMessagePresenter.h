#pragma once
// OnScreenMessagePresenter: the toast service that carries the game's short notices to the player
// ("You don't have enough Gems!"). Each message is a copy of the message template, taken from a
// small pool, placed under `canvas` at the start element's anchored position; it animates for
// msgDuration seconds of game time (SimpleOnScreenMessage: pop up, float up, fade out) and then
// goes back to the pool. Without a template in the scene data a plain text message is made.
// Listens to: NoticeService::OnNotice while enabled (shows each notice that services and data raise).
// Does not: queue or merge messages (each notice shows at once, over the ones before).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"
#include "game/gameplay/pool/DefaultObjectPool.h"
#include "game/ui/shared/IOnScreenMessage.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class RectTransform;
}

namespace rr {

class OnScreenMessagePresenter final : public engine::Component {
    RR_COMPONENT(OnScreenMessagePresenter)

public:
    OnScreenMessagePresenter() = default;
    /// Copies the scene data; the copy makes its own pool when it wakes.
    OnScreenMessagePresenter(const OnScreenMessagePresenter& other);

    /// Where messages are placed (its rectangle is the context size); scene data. Without one they
    /// go under the presenter's object on the reference canvas.
    engine::Ref<engine::RectTransform> canvas;
    /// Its anchored position is where messages start; none: the canvas's centre.
    engine::Ref<engine::RectTransform> rtMessageStartPosition;
    /// The message object copied for each message; in the presenter's own tree, kept inactive.
    IOnScreenMessage* onScreenMessageTemplate = nullptr;
    /// Seconds a message lives.
    float msgDuration = 3.0f;

    /// The pool is made with this size and then keeps this many.
    static constexpr int kPoolMadeSize = 10;
    static constexpr int kPoolMaxSize = 3;

    /// Shows `msg` for msgDuration seconds.
    void ShowMessage(const std::string& msg);

    /// The texts on screen now, oldest first.
    std::vector<std::string> VisibleMessages() const;
    const DefaultObjectPool<IOnScreenMessage>* pool() const { return _poolMessageObj.get(); }

protected:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    IOnScreenMessage& MakePlainTemplate();
    void Returned(IOnScreenMessage* message);

    std::unique_ptr<DefaultObjectPool<IOnScreenMessage>> _poolMessageObj;
    std::vector<engine::Ref<IOnScreenMessage>> _shown;  ///< on screen, oldest first; a copy starts empty
    OwnedConnection _notices;
};

}  // namespace rr
