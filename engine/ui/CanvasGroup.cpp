/*
 * Works out a group's effective alpha and interactability by walking up its parents on each call;
 * nothing is cached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Calls `visit` with this group, then with every enabled group on the objects above it.
template <class Visit>
void ForEachGroupUp(const CanvasGroup& self, Visit visit) {
    // This group counts even while disabled, unlike those above it, and other groups on the same
    // object are not visited.
    visit(self);
    for (const Transform* t = self.transform().parent(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) visit(*g);
}

}  // namespace

float CanvasGroup::EffectiveAlpha() const {
    float a = 1.0f;
    // Alpha 0.5 under a parent group at 0.5 gives 0.25.
    ForEachGroupUp(*this, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable() const {
    bool ok = true;
    ForEachGroupUp(*this, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Range("alpha", alpha, 0.0f, 1.0f);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
