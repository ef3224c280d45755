#pragma once
// StartPromptPresenter: the words that tell a player how to play ("Hold and drag to steer"), shown
// while the level waits for its first touch (also a level rebuilt by a revive) and hidden from the
// moment play starts. It reads the state of the level it is part of (the composer above it).
// Does not: start the level (the touch does, through the composer) or decide the words' look.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rr {

class GameplayComposer;

class StartPromptPresenter final : public engine::Component {
    RR_COMPONENT(StartPromptPresenter)
public:
    engine::Ref<engine::GameObject> prompt;  ///< scene data: the words and their backing

    static constexpr const char* kPromptText = "Hold and drag to steer";

protected:
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<GameplayComposer> composer_;
};

}  // namespace rr
