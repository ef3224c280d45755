/*
 * Tallies what a frame would cost to draw, without drawing it. In Count mode Render() hands the
 * frame to Count(), which walks the meshes, sprites and billboards of each camera pass and then
 * the UI quads once for the whole frame. The result and a copy of the frame are kept for later
 * queries.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

RenderStats NullBackend::Count(const RenderFrame& frame, std::vector<const void*>& scratch) {
    RenderStats stats;
    for (const CameraPass& pass : frame.passes) {
        scratch.clear();
        for (const MeshDraw& draw : pass.meshes) {
            scratch.push_back(draw.mesh);
            ++stats.meshesDrawn;
            if (draw.mesh) stats.triangles += static_cast<int>(draw.mesh->triangleCount());
        }
        // std::unique drops only adjacent repeats, hence the sort: meshes A, B, A give two draw
        // calls but three meshesDrawn.
        std::sort(scratch.begin(), scratch.end());
        stats.drawCalls += static_cast<int>(std::unique(scratch.begin(), scratch.end()) - scratch.begin());

        // Sprites are not sorted, so only neighbours share a call: A, A, B, A costs three.
        for (std::size_t i = 0; i < pass.sprites.size(); ++i)
            if (i == 0 || pass.sprites[i].sprite != pass.sprites[i - 1].sprite) ++stats.drawCalls;

        bool alpha = false;
        bool additive = false;
        for (const Billboard& b : pass.billboards) {
            (b.blend == BlendMode::Additive ? additive : alpha) = true;
            ++stats.billboards;
        }
        stats.drawCalls += (alpha ? 1 : 0) + (additive ? 1 : 0);
    }
    for (std::size_t i = 0; i < frame.ui.size(); ++i)
        if (i == 0 || !SameUiDraw(frame.ui[i], frame.ui[i - 1])) ++stats.drawCalls;
    stats.uiQuads = static_cast<int>(frame.ui.size());
    return stats;
}

void NullBackend::Render(const RenderFrame& frame) {
    ++framesRendered_;
    if (mode_ != Mode::Count) return;
    stats_ = Count(frame, scratch_);
    lastFrame_ = frame;  // copying into the kept frame reuses its storage
}

bool NullBackend::ReadPixels(FramePixels&) { return false; }

}  // namespace engine
