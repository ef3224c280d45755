#pragma once
// CanvasGroup: fades and locks a whole user-interface subtree: its alpha multiplies the alpha of
// everything under it, and a group that is not interactable (or any such group among the parents)
// makes the buttons under it ignore taps. blocksRaycasts stops taps reaching what lies behind it.
// Does not: fade by itself (the tweens and the fade controller drive alpha).

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
    RR_COMPONENT(CanvasGroup)
public:
    void Fields(FieldVisitor& v) override;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Product of the alphas of this group and every group among the parents.
    float EffectiveAlpha() const;
    /// False when this or any group among the parents is not interactable.
    bool EffectiveInteractable() const;
};

}  // namespace engine
