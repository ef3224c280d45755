/*
 * Polls the level each frame and switches the prompt object on or off only when its active state
 * differs; a missing or not yet composed level counts as not waiting.
 */
#include "game/ui/gameplay/StartPromptPresenter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/GameplayComposer.h"

namespace rr {

void StartPromptPresenter::Update() {
    if (!prompt) return;
    if (!composer_) composer_ = gameObject().GetComponentInParent<GameplayComposer>();
    const bool waiting = composer_ && composer_->composed() && composer_->state() == GameplayComposer::State::Ready;
    if (prompt->activeSelf() != waiting) prompt->SetActive(waiting);
}

void StartPromptPresenter::Fields(engine::FieldVisitor& v) { v.Reference("prompt", prompt); }

}  // namespace rr
