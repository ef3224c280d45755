#pragma once
// Renderer: turns the scene into a RenderFrame every frame and hands it to a backend. It runs as a
// Render-phase frame hook of the engine (added when made, removed when destroyed), and each frame:
//   1. walks the engine's objects once (creation order; templates, dead and inactive objects left
//      out), noting the enabled mesh and sprite renderers, particle systems and UI roots;
//   2. takes the frame size from the input's screen size, the world's drawing size and the
//      multisampling from the render resolution (ScreenResolution) and the graphics quality level
//      (QualitySettings), the sky from RenderSettings (the
//      cameras' backgroundColor is not used: the sky is scene-wide);
//   3. for each enabled camera on an active object (Camera::allEnabled) in order of depth (equal
//      depths: the order they were made) raises onPreRender, reads RenderSettings (fog, its colour
//      and range, the light, the ambient light) into the camera's pass, gathers the pass and
//      raises onPostRender, so a listener that switches a setting for its own camera affects that
//      pass only; a pass keeps to the objects on its camera's cullingMask layers, and a camera
//      marked overUserInterface makes a pass the backend draws after the user interface;
//   4. gathers the user interface (CanvasRenderer) over the passes before it;
//   5. has the backend Render the frame, raises onFrameDrawn, and has the backend Present it.
// A pass holds every mesh renderer's mesh at its object's localToWorldMatrix whose world bounds
// touch the camera's view, an additive glow billboard for each mesh renderer with a glowSize,
// every sprite renderer's quad (scaled by its size), and a billboard for every live particle
// (its colour from startColor to endColor over its life, its size shrinking to nothing by the end).
// When the backend does not draw frames (headless runs) only the cameras' events are raised; the
// scene is not walked at all.
// The frame's lists are reused, so a steady scene costs no allocation per frame.
// Does not: own the backend or the engine (both must outlive it) or draw anything itself.

#include "engine/core/Event.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteSource.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

class Renderer {
public:
    Renderer(Engine& engine, RenderBackend& backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Where sprites are found by name (SpriteFolderSource, say); every answer is kept, misses too.
    void SetSpriteSource(SpriteSource source);
    /// The TrueType files for bold and book text, read when the first label is drawn (by default DejaVu
    /// Sans Bold and Book, found through fontconfig). A file that cannot be read is logged once and
    /// its text falls back on the other face, or is not drawn.
    void SetFontFiles(std::filesystem::path bold, std::filesystem::path book);
    /// Faces already loaded, in place of the files.
    void SetFonts(std::shared_ptr<const Font> bold, std::shared_ptr<const Font> book);

    /// Raised after the backend has drawn a frame and before it is shown (screenshots are read here).
    Event<RenderBackend&> onFrameDrawn;

    /// The frame gathered last (empty lists while the backend draws no frames).
    const RenderFrame& frame() const { return frame_; }
    RenderBackend& backend() const { return *backend_; }
    SpriteCache& sprites() { return sprites_; }

private:
    void DrawFrame();
    void FindCameras();
    void CollectScene();
    void GatherPass(const Camera& camera, CameraPass& pass);
    void LoadFontsOnce();

    Engine* engine_;
    RenderBackend* backend_;
    int hook_ = 0;
    RenderFrame frame_;
    SpriteCache sprites_;
    CanvasRenderer canvas_{sprites_};

    std::filesystem::path boldFile_;  // empty: found among the system's fonts (SystemFonts.h)
    std::filesystem::path bookFile_;
    bool fontsTried_ = false;
    bool fontsWanted_ = false;  // a Text was seen
    std::shared_ptr<const Font> bold_;
    std::shared_ptr<const Font> book_;

    // What one walk over the objects found; cleared and refilled every frame.
    std::vector<Camera*> cameras_;
    std::vector<const MeshRenderer*> meshRenderers_;
    std::vector<const SpriteRenderer*> spriteRenderers_;
    std::vector<const ParticleSystem*> particleSystems_;
    std::vector<GameObject*> uiRoots_;
};

}  // namespace engine
