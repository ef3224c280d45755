#pragma once
// GlBackend: the RenderBackend that draws frames with OpenGL 3.3 into an SdlWindow's context.
// A frame: the sky (a vertical gradient, or a plain fill), then each camera pass (depth cleared;
// meshes lit and fogged, opaque then blended; world sprites; billboards), then the UI quads. The
// sky and the passes go through an offscreen target when the frame's worldSize is below its size
// (stretched over the window before the UI); multisampling follows the frame's msaaSamples.
// Meshes and sprites are uploaded once and kept while they are drawn (meshes by id, uploaded again
// when their revision moves on); per-frame data goes through buffers reused every frame, so a
// warmed-up frame allocates nothing. Colours blend as premultiplied alpha.
// GL stays inside the source files. The window must outlive the backend.
// Does not: cull what the frame lists (it sorts meshes only to batch and blend them), draw shadows,
// or read textures from files.

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlWindow;

class GlBackend final : public RenderBackend {
public:
    /// Builds the shaders and buffers in `window`'s context. Null with the reason in `error` when a
    /// shader does not compile or link.
    static std::unique_ptr<GlBackend> Create(SdlWindow& window, std::string& error);

    /// Only Create makes backends.
    class Key {
        friend class GlBackend;
        Key() = default;
    };
    GlBackend(Key, SdlWindow& window);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    std::string_view name() const override { return "OpenGL"; }
    bool drawsFrames() const override { return true; }
    void Render(const RenderFrame& frame) override;
    /// The back buffer as last drawn (the part inside the window), before Present.
    bool ReadPixels(FramePixels& out) override;
    void Present() override;
    /// Draw calls (the sky's included), meshes drawn, triangles (every one but the sky's),
    /// billboards and UI quads of the last frame.
    RenderStats lastStats() const override { return stats_; }

    /// Meshes on the GPU now, and uploads made so far (first ones and re-uploads).
    std::size_t meshesHeld() const;
    std::uint64_t meshUploads() const;
    std::size_t texturesHeld() const;

private:
    struct Parts;

    SdlWindow& window_;
    std::unique_ptr<Parts> parts_;
    RenderStats stats_;
    glm::ivec2 drawnSize_{0};
    std::uint64_t frame_ = 0;
    [[maybe_unused]] bool reportedGlError_ = false;  // checked in debug builds only
};

}  // namespace engine
