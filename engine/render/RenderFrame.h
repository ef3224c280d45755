#pragma once
// RenderFrame: everything one frame shows, gathered from the scene by the Renderer and handed to a
// RenderBackend, which draws it (GL) or only counts it (null). The backend never looks at objects or
// components, so the game cannot tell which backend draws.
//
// Order of drawing: the sky gradient; then each camera's pass in order (its meshes lit and fogged,
// world sprites, then billboards, alpha-blended ones before additive ones); then the UI quads in
// the order given; then the passes marked overUi, in order, over the user interface.
// Coordinates: 3D in world units (left-handed: +x right, +y up, +z forward); UI quads in canvas
// pixels (origin bottom left; engine/ui/CanvasLayout.h), mapped to the window by `uiScale` and
// `uiOffset`; a quad with a clip shows only inside it (the GL backend scissors).
// Pointers to meshes and sprites stay valid until the backend's Render returns.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
class Sprite;

/// One mesh at a place, lit by the frame's light.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};  ///< linear, 0 to 1; alpha below 1 blends
    float emission = 0.0f;  ///< 0 lit as usual, 1 shown at full colour whatever the light
};

/// A flat textured quad in the world: the unit quad of the xy plane (centred, facing -z) through `model`.
struct SpriteDraw {
    const Sprite* sprite = nullptr;  ///< null: the plain colour
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

enum class BlendMode : std::uint8_t { Alpha, Additive };

/// A round soft spot that faces the camera (particles, glows).
struct Billboard {
    glm::vec3 position{0.0f};
    float size = 1.0f;  ///< diameter, world units
    glm::vec4 color{1.0f};
    BlendMode blend = BlendMode::Alpha;
};

/// A camera's view of the world and the settings it draws with.
struct CameraPass {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    bool fog = false;
    glm::vec4 fogColor{1.0f};
    float fogStart = 20.0f;
    float fogEnd = 120.0f;
    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f};  ///< towards where the light goes, world space
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.45f, 0.45f, 0.5f};
    bool overUi = false;  ///< drawn after the UI quads, over them
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<Billboard> billboards;
};

enum class UiFill : std::uint8_t { None, Radial360 };

/// An upright rectangle of the canvas a UI quad shows only inside (a RectMask above it), canvas
/// pixels; `on` false: the whole window.
struct UiClip {
    bool on = false;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool operator==(const UiClip&) const = default;
};

/// A textured quad of the user interface. Corners in reference-canvas pixels, counter-clockwise
/// from the bottom left (a rotated or scaled element has moved corners); uvs of the same corners
/// (0, 0) the picture's bottom left. A radial fill shows the part of the quad swept clockwise from
/// its top centre by fillAmount of a turn (measured in the quad's own uv space).
struct UiQuad {
    glm::vec2 corners[4]{};
    glm::vec2 uvs[4]{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    glm::vec4 color{1.0f};
    const Sprite* texture = nullptr;  ///< null: the plain colour; glyphs use the font's atlas (white, coverage in alpha)
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;
    UiClip clip;
};

/// Whether two neighbouring quads can go in one draw call (same texture, same clip).
inline bool SameUiDraw(const UiQuad& a, const UiQuad& b) { return a.texture == b.texture && a.clip == b.clip; }

struct RenderFrame {
    glm::ivec2 size{540, 960};  ///< drawable pixels
    /// The pixels the sky and the 3D passes are drawn at, stretched over `size` (at most `size`;
    /// the render resolution times the quality level's scale). The user interface uses `size`.
    glm::ivec2 worldSize{540, 960};
    int msaaSamples = 4;        ///< multisampling the quality level asks for; 0 none
    bool sky = true;            ///< a vertical gradient behind everything; else skyBottom fills the screen
    glm::vec4 skyTop{0.35f, 0.55f, 0.9f, 1.0f};
    glm::vec4 skyBottom{0.85f, 0.9f, 1.0f, 1.0f};
    std::vector<CameraPass> passes;
    std::vector<UiQuad> ui;
    float uiScale = 0.5f;            ///< drawable pixels per canvas pixel
    glm::vec2 uiOffset{0.0f, 0.0f};  ///< drawable pixel of the canvas's bottom-left corner

    /// Empties every list, keeping storage (a frame reused every frame allocates nothing).
    void Clear() {
        for (CameraPass& pass : passes) {
            pass.meshes.clear();
            pass.sprites.clear();
            pass.billboards.clear();
        }
        ui.clear();
    }
};

/// What a backend did with the last frame.
struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int triangles = 0;
    int billboards = 0;
    int uiQuads = 0;
};

}  // namespace engine
