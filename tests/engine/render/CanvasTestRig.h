#pragma once
// A fresh engine and a canvas renderer with no sprites: tests build UI elements and read back the
// quads the canvas draws.

#include "engine/core/GameObject.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/CanvasLayout.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace rr::test {

class CanvasTest : public EngineTest {
protected:
    /// Every quad of every canvas root of the engine, in drawing order.
    std::vector<engine::UiQuad> Gather() {
        std::vector<engine::GameObject*> roots;
        engine::FindCanvasRoots(engine_, roots);
        std::vector<engine::UiQuad> quads;
        canvas_.Gather(roots, quads);
        return quads;
    }

    engine::SpriteCache sprites_;
    engine::CanvasRenderer canvas_{sprites_};
};

}  // namespace rr::test
