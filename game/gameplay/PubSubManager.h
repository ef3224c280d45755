#pragma once
// PubSubManager: the event wiring of the gameplay object. When the object is created it connects
// every gameplay event to its listeners, in a fixed order (which is the order the listeners of one
// event run in); when it is destroyed it clears the run-time listeners of those events, so a rebuilt
// gameplay object receives each event once. Listeners bound by the scene builder stay.
// Does not: own any of the components it connects; it reaches the runner through the composer.

#include "engine/core/Component.h"

namespace rr {

class GameUIPresenter;
class GameplayComposer;
class MapGenerator;
class MusicSystem;
class NoteCatcher;
class PlayerScoreSystem;

class PubSubManager final : public engine::Component {
    RR_COMPONENT(PubSubManager)
public:
    PubSubManager() = default;
    PubSubManager(const PubSubManager& other) = default;

    NoteCatcher* noteCatcher = nullptr;
    PlayerScoreSystem* scoreSystem = nullptr;
    GameUIPresenter* gameUIPresenter = nullptr;
    GameplayComposer* gameplayComposer = nullptr;
    MapGenerator* mapGenerator = nullptr;
    MusicSystem* musicSystem = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Connect();
    void Disconnect();
    bool connected_ = false;
};

}  // namespace rr
