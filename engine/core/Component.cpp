/*
 * Ties a component's enabled flag and coroutines to the engine, which it reaches through its game
 * object. Without an object, flag changes are only recorded and stop requests do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// A copy starts a fresh life: not woken, not started, not listed, same enabled flag.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

// Needs an attached component: gameObject_ is not checked here.
Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    // Setting the same value again returns early, so the engine gets one Activate or Deactivate
    // per real change.
    if (enabled_ == enabled) return;
    // Stored before the engine is called, so isActiveAndEnabled already gives the new answer
    // during that call.
    enabled_ = enabled;
    if (!gameObject_) return;
    Engine& e = gameObject_->engine();
    if (enabled)
        e.Activate(*this);
    else
        e.Deactivate(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!alive() || !gameObject_ || !gameObject_->alive()) {
        Log::Error("Coroutine couldn't be started because its component has been destroyed.");
        // 0 stands for no routine started.
        return 0;
    }
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive!");
        return 0;
    }
    return gameObject_->engine().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (gameObject_) gameObject_->engine().routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->engine().routines().StopAll(*this);
}

}  // namespace engine
