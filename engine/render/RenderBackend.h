#pragma once
// RenderBackend: what draws a RenderFrame. The GL backend (engine/render/gl) draws into a window;
// the null backend draws nothing and only counts, for tests and headless runs.
// Does not: open windows or gather the frame (the Renderer does).

#include "engine/io/Png.h"
#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// Pixels read back from a drawn frame: RGBA, 8 bits a channel, rows from the top.
using FramePixels = RgbaPixels;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view name() const = 0;
    /// True when frames are drawn somewhere; false lets the Renderer skip gathering them.
    virtual bool drawsFrames() const = 0;
    /// Draws the frame into the back buffer.
    virtual void Render(const RenderFrame& frame) = 0;
    /// The frame last drawn, read back before it is shown; false when this backend cannot.
    virtual bool ReadPixels(FramePixels& out) = 0;
    /// Shows the frame drawn (swaps the window's buffers).
    virtual void Present() = 0;
    virtual RenderStats lastStats() const = 0;
};

}  // namespace engine
