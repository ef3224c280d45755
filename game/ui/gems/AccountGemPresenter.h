#pragma once
// AccountGemPresenter: the gem counter (a text and a gem icon). When the balance grows it does not
// jump: it asks the scene's gem burst (VFXGemSplitter) to fly the difference to it, counts one up
// with a pulse of the icon for every gem that arrives, and shows the balance when the burst ends.
// A spent balance drops at once.
// Does not: change the balance (the player record does) or draw the burst.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace rr {

class AccountGemPresenter : public engine::Component {
    RR_COMPONENT(AccountGemPresenter)
public:
    engine::Transform* gem = nullptr;     ///< the gem icon (pulsed); in the counter's own tree
    engine::Ref<engine::Text> txtGemCount;
    float gemEffectMagnitude = 1.5f;
    /// The counter on a 1080 x 1920 reference screen; scaled to the real screen for each burst.
    glm::vec2 effectDestination{84.0f, 1832.7f};

    /// Called after the balance may have grown: starts a burst for the difference not yet shown.
    void PlayEffectIfNeeded();
    /// Shows the count on display; with animation the icon pulses.
    void UpdateUI(bool withAnimation);

    std::int32_t currentGem() const { return _currentGem; }
    std::int32_t targetGem() const { return _targetGem; }

protected:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::int32_t Balance();
    void OnOneGemReturned();
    void OnAllGemsReturned();

    OwnedConnection _oneReturned;
    OwnedConnection _allReturned;
    std::int32_t _currentGem = 0;
    std::int32_t _targetGem = 0;
};

}  // namespace rr
