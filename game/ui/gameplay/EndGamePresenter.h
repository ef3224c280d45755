#pragma once
// EndGamePresenter: the result screen that closes a level, with its two ways on: play the level
// again (OnPlayerRestart, the composer restarts) or go back home behind the loading cover.
// Still to come: the song title, the run's stars and score, the best score and the recommended
// next song.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

namespace engine {
class Button;
}

namespace rr {

class EndGamePresenter final : public engine::Component {
    RR_COMPONENT(EndGamePresenter)
public:
    engine::Ref<engine::Button> btnPlayAgain;  ///< scene data
    engine::Ref<engine::Button> btnMainMenu;   ///< scene data

    engine::Event<> OnPlayerRestart;
    /// Raised each time the screen is shown (the scene binds the result event to it).
    engine::Event<> OnShown;

    void ActionBtnPlayAgain() { OnPlayerRestart.Invoke(); }
    /// Loads the home scene behind the cover.
    void ActionBtnGoHome();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _playAgain;
    OwnedConnection _goHome;
};

}  // namespace rr
