#pragma once
// The gem burst's rig, for a scene that shows the gem counter: the splitter (VFXGemSplitter) with
// its own camera, which draws only the "GemEffect" layer and draws it over the user interface,
// a collider on the "UI" layer filling that camera's view (the ray to the counter ends on it), the
// arrival trigger volume on the splitter's object (moved to where the counter shows), the start
// point, the pool's parent, an audio source and a small gem template of its own. The rig sits far
// below the scene so that the scene's own cameras never see it.

namespace engine {
class Transform;
}

namespace rr {

class VFXGemSplitter;

namespace scenes {

/// The layer the gems are drawn on (named on first use).
int GemEffectLayer();

/// Makes the rig under `parent` (the scene's root when null) and returns its splitter.
VFXGemSplitter& BuildGemSplitter(engine::Transform* parent = nullptr);

}  // namespace scenes
}  // namespace rr
