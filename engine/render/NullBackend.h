#pragma once
// NullBackend: the backend of headless runs and tests. It draws nothing. By default it does not
// even ask for frames (drawsFrames() is false, so the Renderer gathers nothing); in Count mode it
// asks for them, counts what the GL backend would issue and keeps the last frame for tests.
// Draw calls counted per frame: one per distinct mesh in each pass (instanced), one per run of
// world sprites with the same picture, one per billboard blend mode used in each pass, one per run
// of UI quads with the same texture and clip. The kept frame holds each quad's clip, so tests see
// what a scissor would cut.
// Does not: read pixels back (ReadPixels is false) or show anything.

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <vector>

namespace engine {

class NullBackend final : public RenderBackend {
public:
    enum class Mode { Discard, Count };

    explicit NullBackend(Mode mode = Mode::Discard) : mode_(mode) {}

    std::string_view name() const override { return "null"; }
    bool drawsFrames() const override { return mode_ == Mode::Count; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(FramePixels& out) override;
    void Present() override { ++framesPresented_; }
    RenderStats lastStats() const override { return stats_; }

    /// A copy of the frame last given to Render (Count mode). Its mesh and sprite pointers are
    /// only good while what they point at lives.
    const RenderFrame& lastFrame() const { return lastFrame_; }
    std::uint64_t framesRendered() const { return framesRendered_; }
    std::uint64_t framesPresented() const { return framesPresented_; }

    /// What a frame costs the GL backend, as counted above.
    static RenderStats Count(const RenderFrame& frame, std::vector<const void*>& scratch);

private:
    Mode mode_;
    RenderStats stats_;
    RenderFrame lastFrame_;
    std::uint64_t framesRendered_ = 0;
    std::uint64_t framesPresented_ = 0;
    std::vector<const void*> scratch_;  // distinct meshes of a pass, reused
};

}  // namespace engine
