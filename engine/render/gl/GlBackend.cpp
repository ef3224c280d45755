#include "engine/render/gl/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlMeshPass.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/render/gl/GlWorldTarget.h"
#include "engine/render/gl/GlWorldQuadPass.h"
#include "engine/window/SdlWindow.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

struct GlBackend::Parts {
    gl::GlProgram sky;
    GLint skyTop = -1;
    GLint skyBottom = -1;
    gl::GlVertexArray noVertices;  // the core profile draws only with a vertex array bound
    gl::GlMeshCache meshes;
    gl::GlTextureCache textures;
    gl::GlQuadIndices quadIndices;
    gl::GlMeshPass meshPass;
    gl::GlWorldQuadPass worldQuads;
    gl::GlUiPass ui;
    gl::GlWorldTarget world;
};

namespace {

// How often unused meshes and textures are looked for, in frames.
constexpr std::uint64_t kDropInterval = 60;

}  // namespace

GlBackend::GlBackend(Key, SdlWindow& window) : window_(window) {}

GlBackend::~GlBackend() {
    window_.MakeCurrent();  // the GL objects go with the context they were made in
    parts_.reset();
}

std::unique_ptr<GlBackend> GlBackend::Create(SdlWindow& window, std::string& error) {
    window.MakeCurrent();
    auto backend = std::make_unique<GlBackend>(Key{}, window);
    backend->parts_ = std::make_unique<Parts>();
    Parts& p = *backend->parts_;
    std::string why;
    if (!p.sky.Build("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment, why) || !p.meshPass.Build(why) ||
        !p.worldQuads.Build(why) || !p.ui.Build(why) || !p.world.Build(why)) {
        error = "OpenGL backend: " + why;
        return nullptr;
    }
    p.skyTop = p.sky.Uniform("uTop");
    p.skyBottom = p.sky.Uniform("uBottom");
    glDisable(GL_DITHER);
    return backend;
}

void GlBackend::Render(const RenderFrame& frame) {
    window_.MakeCurrent();
    Parts& p = *parts_;
    ++frame_;
    stats_ = {};
    const glm::ivec2 size = glm::max(frame.size, glm::ivec2(1));
    // The world below the window's resolution goes through an offscreen target; at full size it is
    // drawn straight into the window, multisampled by the window's own samples when the level wants any.
    const glm::ivec2 worldSize = glm::clamp(frame.worldSize, glm::ivec2(1), size);
    const bool offscreen = worldSize != size && p.world.Begin(worldSize, frame.msaaSamples);
    if (!offscreen) glViewport(0, 0, size.x, size.y);
    if (frame.msaaSamples > 0)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (frame.sky) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        p.sky.Use();
        glUniform3f(p.skyTop, frame.skyTop.x, frame.skyTop.y, frame.skyTop.z);
        glUniform3f(p.skyBottom, frame.skyBottom.x, frame.skyBottom.y, frame.skyBottom.z);
        glBindVertexArray(p.noVertices.id());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    } else {
        glClearColor(frame.skyBottom.x, frame.skyBottom.y, frame.skyBottom.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The world, the user interface, then the passes drawn over the interface.
    bool first = true;
    const auto drawPasses = [&](bool overUi) {
        for (const CameraPass& pass : frame.passes) {
            if (pass.overUi != overUi) continue;
            if (!first) glClear(GL_DEPTH_BUFFER_BIT);  // each camera draws over the ones before
            first = false;
            p.meshPass.Draw(pass, p.meshes, frame_, stats_);
            p.worldQuads.Draw(pass, p.textures, p.quadIndices, frame_, stats_);
        }
    };
    drawPasses(false);
    if (offscreen) p.world.End(size, p.noVertices);
    p.ui.Draw(frame, p.textures, p.quadIndices, frame_, stats_);
    first = false;
    drawPasses(true);

    if (frame_ % kDropInterval == 0) {
        p.meshes.DropUnused(frame_);
        p.textures.DropUnused(frame_);
    }
    drawnSize_ = size;
#ifndef NDEBUG
    // Reported once: a mistake that repeats every frame would otherwise fill the log.
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        while (glGetError() != GL_NO_ERROR) {
        }
        if (!reportedGlError_) {
            reportedGlError_ = true;
            Log::Error(fmt::format("OpenGL backend: GL error 0x{:04X} in frame {} (reported once)", code, frame_));
        }
    }
#endif
}

bool GlBackend::ReadPixels(FramePixels& out) {
    if (drawnSize_.x <= 0) return false;
    window_.MakeCurrent();
    const glm::ivec2 size = glm::min(drawnSize_, glm::max(window_.drawableSize(), glm::ivec2(1)));
    const auto row = static_cast<std::size_t>(size.x) * 4;
    out.width = size.x;
    out.height = size.y;
    out.rgba.resize(row * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's rows run from the bottom; ours from the top.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(size.y) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(out.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         out.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         out.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return true;
}

void GlBackend::Present() { window_.SwapBuffers(); }

std::size_t GlBackend::meshesHeld() const { return parts_->meshes.size(); }
std::uint64_t GlBackend::meshUploads() const { return parts_->meshes.uploads(); }
std::size_t GlBackend::texturesHeld() const { return parts_->textures.size(); }

}  // namespace engine
