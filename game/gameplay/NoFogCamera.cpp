/*
 * Brackets one camera's render with two listeners, which switch the shared fog setting off and
 * back through the state kept in the component.
 */
#include "game/gameplay/NoFogCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace rr {

void NoFogCamera::OnEnable() {
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("NoFogCamera on '" + gameObject().name() + "' has no Camera beside it.");
        return;
    }
    _preRender = camera->onPreRender.AddListener([this] {
        engine::RenderSettings& settings = engine::RenderSettings::current();
        revertFogState = settings.fog;
        settings.fog = false;
    });
    _postRender = camera->onPostRender.AddListener([this] { engine::RenderSettings::current().fog = revertFogState; });
}

// Both listeners capture this component, so they are dropped while it is disabled; the next
// OnEnable connects them afresh.
void NoFogCamera::OnDisable() {
    _preRender.Disconnect();
    _postRender.Disconnect();
}

}  // namespace rr
