#pragma once
// NoFogCamera: its camera (on the same object) draws without fog while other cameras keep it. Just
// before the camera renders it saves the scene's fog switch and turns fog off; just after, it puts
// the saved switch back.

#include "engine/core/Component.h"
#include "game/core/OwnedConnection.h"

namespace rr {

class NoFogCamera final : public engine::Component {
    RR_COMPONENT(NoFogCamera)
public:
    /// The fog switch as it was before the camera's last render.
    bool revertFogState = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    OwnedConnection _preRender;
    OwnedConnection _postRender;
};

}  // namespace rr
