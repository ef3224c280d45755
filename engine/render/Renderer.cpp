/*
 * Turns the live scene into a RenderFrame and passes it to the backend, with DrawFrame as the one
 * step the engine's hook runs. DrawFrame orders the cameras, fixes the sizes and, if the backend
 * draws, walks the objects once into member lists that GatherPass then filters for each camera.
 * Those lists, and the mesh and sprite pointers put in the frame, are bare pointers, so what they
 * point at must live until the backend has rendered. Fonts load after the walk, since only the
 * walk tells whether a label exists.
 */
#include "engine/render/Renderer.h"

#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenResolution.h"
#include "engine/render/SystemFonts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {
namespace {

// The six planes of a camera's view (normals pointing inwards, normalised), from its clip matrix.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& clip) {
        // glm stores columns, so the transpose makes the rows reachable by index. A point is in
        // view when its clip x lies between -w and w, so row 3 plus row 0, dotted with the point,
        // is not negative inside the left plane; the other five follow the same way.
        const glm::mat4 rows = glm::transpose(clip);
        planes[0] = rows[3] + rows[0];
        planes[1] = rows[3] - rows[0];
        planes[2] = rows[3] + rows[1];
        planes[3] = rows[3] - rows[1];
        planes[4] = rows[3] + rows[2];
        planes[5] = rows[3] - rows[2];
        for (glm::vec4& p : planes) {
            // Dividing by the normal's length turns p.w into a distance in world units, which the
            // box and sphere tests compare with sizes. A zero normal is left as it is, to avoid
            // dividing by zero.
            const float length = glm::length(glm::vec3(p));
            if (length > 0.0f) p /= length;
        }
    }

    bool Touches(const Bounds& box) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            // How far the box extends along the plane's normal. With extents (1, 2, 3) and normal
            // (0, 1, 0) the reach is 2, so a centre 1.5 outside still touches (-1.5 + 2 = 0.5).
            // The test errs towards keeping: a box outside near a corner may pass if no single
            // plane has it wholly behind.
            const float reach = glm::dot(box.extents, glm::abs(n));
            if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
        }
        return true;
    }

    bool Touches(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w + radius < 0.0f) return false;
        return true;
    }
};

glm::vec3 Rgb(const glm::vec4& c) { return {c.x, c.y, c.z}; }

}  // namespace

Renderer::Renderer(Engine& engine, RenderBackend& backend) : engine_(&engine), backend_(&backend) {
    // The hook captures this, so the destructor has to remove it before the object goes.
    hook_ = engine.AddFrameHook(FramePhase::Render, [this] { DrawFrame(); });
}

Renderer::~Renderer() { engine_->RemoveFrameHook(hook_); }

void Renderer::SetSpriteSource(SpriteSource source) { sprites_.SetSource(std::move(source)); }

// Clearing fontsTried_ lets the next drawn frame load the new files if a label has been seen. The
// canvas is given null faces because it held bare pointers to the ones released here.
void Renderer::SetFontFiles(std::filesystem::path bold, std::filesystem::path book) {
    boldFile_ = std::move(bold);
    bookFile_ = std::move(book);
    bold_.reset();
    book_.reset();
    fontsTried_ = false;
    canvas_.SetFonts(nullptr, nullptr);
}

void Renderer::SetFonts(std::shared_ptr<const Font> bold, std::shared_ptr<const Font> book) {
    bold_ = std::move(bold);
    book_ = std::move(book);
    // Counts as tried, so LoadFontsOnce never replaces these faces with files unless SetFontFiles
    // is called later.
    fontsTried_ = true;
    canvas_.SetFonts(bold_.get(), book_.get());
}

void Renderer::LoadFontsOnce() {
    // Baking takes a moment: done once, when the first label shows up.
    if (fontsTried_ || !fontsWanted_) return;
    // Set before loading, so a file that fails is not read and logged again every frame.
    fontsTried_ = true;
    const auto load = [](const std::filesystem::path& file) -> std::shared_ptr<const Font> {
        try {
            return Font::Load(file);
        } catch (const std::exception& e) {
            Log::Error(std::string(e.what()) + "; its text is not drawn");
            return nullptr;
        }
    };
    if (boldFile_.empty()) boldFile_ = SystemFontFile(true);
    if (bookFile_.empty()) bookFile_ = SystemFontFile(false);
    bold_ = load(boldFile_);
    // One file serving both faces is baked once and shared; if it failed, both are null after a
    // single log line.
    book_ = bookFile_ == boldFile_ ? bold_ : load(bookFile_);
    canvas_.SetFonts(bold_.get(), book_.get());
}

void Renderer::FindCameras() {
    cameras_.clear();
    for (Camera* camera : Camera::allEnabled())
        if (&camera->gameObject().engine() == engine_) cameras_.push_back(camera);
    // By depth, then the order they were made (an insertion sort: few cameras, and no scratch
    // memory as std::stable_sort would take).
    const auto before = [](const Camera* a, const Camera* b) {
        // Depths 1, 0, 0 with ids 5, 7, 6 come out as ids 6, 7, 5. The id settles ties, so the
        // order does not depend on how allEnabled lists the cameras.
        return a->depth != b->depth ? a->depth < b->depth : a->instanceId() < b->instanceId();
    };
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
}

void Renderer::CollectScene() {
    meshRenderers_.clear();
    spriteRenderers_.clear();
    particleSystems_.clear();
    uiRoots_.clear();
    for (const auto& object : engine_->objects()) {
        if (object->isTemplate() || !object->alive() || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (!c->enabled()) continue;
            const Component* component = c.get();
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component)) {
                meshRenderers_.push_back(mesh);
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
                spriteRenderers_.push_back(sprite);
            } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component)) {
                if (!particles->particles().empty()) particleSystems_.push_back(particles);
            } else if (dynamic_cast<const RectTransform*>(component)) {
                if (IsCanvasRoot(*object)) uiRoots_.push_back(object.get());
            } else if (!fontsTried_ && dynamic_cast<const Text*>(component)) {
                // Only notes that fonts are needed; LoadFontsOnce acts on it later in the same
                // frame. Once the fonts have been tried, this cast is skipped.
                fontsWanted_ = true;
            }
        }
    }
}

// Only appends to the pass's lists, so they must have been emptied by RenderFrame::Clear
// beforehand.
void Renderer::GatherPass(const Camera& camera, CameraPass& pass) {
    const RenderSettings& settings = RenderSettings::current();
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix();
    pass.position = camera.transform().position();
    pass.fog = settings.fog;
    pass.fogColor = settings.fogColor;
    pass.fogStart = settings.fogStartDistance;
    pass.fogEnd = settings.fogEndDistance;
    pass.lightDirection = settings.lightDirection;
    pass.lightColor = Rgb(settings.lightColor);
    pass.ambient = Rgb(settings.ambientLight);
    pass.overUi = camera.overUserInterface;
    const std::uint32_t mask = camera.cullingMask;
    const auto seen = [mask](const Component& c) {
        const int layer = c.gameObject().layer();
        // The range is checked before the shift because shifting a 32-bit value by a negative
        // count or by 32 and more is undefined. A mask of 5 (bits 0 and 2) shows layers 0 and 2
        // but not 1.
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
    };

    // Built from world to clip space, so the planes are in world space and world boxes can be
    // tested without transforming them.
    const Frustum view(pass.projection * pass.view);
    for (const MeshRenderer* renderer : meshRenderers_) {
        const glm::mat4& model = renderer->transform().localToWorldMatrix();
        const Mesh* mesh = renderer->mesh();
        if (seen(*renderer) && mesh && !mesh->indices.empty() && view.Touches(TransformBounds(mesh->bounds, model)))
            pass.meshes.push_back({mesh, model, renderer->color, renderer->emission});
    }
    for (const SpriteRenderer* renderer : spriteRenderers_) {
        // Written as "not above zero" so that a NaN alpha is dropped along with fully transparent
        // sprites.
        if (!seen(*renderer) || !(renderer->color.w > 0.0f) || !view.Touches(renderer->worldBounds())) continue;
        const Sprite* sprite = nullptr;
        // An empty name keeps the null sprite and draws the plain colour, while a name that is not
        // found skips the quad instead of showing a coloured block.
        if (!renderer->sprite.empty() && !(sprite = sprites_.Find(renderer->sprite))) continue;
        // The size is applied on the object's side, before its own transform: a size of 2 by 1
        // stretches the unit quad to corners at 1 and 0.5 from the centre.
        const glm::mat4 model = glm::scale(renderer->transform().localToWorldMatrix(),
                                           glm::vec3(renderer->size.x, renderer->size.y, 1.0f));
        pass.sprites.push_back({sprite, model, renderer->color});
    }
    // Alpha-blended billboards first, then the additive glows, as the backend draws them.
    for (const ParticleSystem* system : particleSystems_) {
        if (!seen(*system)) continue;
        for (const ParticleSystem::Particle& p : system->particles()) {
            // A particle of size 0.8 at age 1.5 of 2 has t = 0.75 and is drawn at 0.2. A lifetime
            // of zero or less gives t = 1, so its size is 0 and it is skipped.
            const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            const float size = p.size * (1.0f - t);
            if (!(size > 0.0f) || !view.Touches(p.position, size * 0.5f)) continue;
            pass.billboards.push_back({p.position, size, glm::mix(system->startColor, system->endColor, t), BlendMode::Alpha});
        }
    }
    // Glows are culled by their own sphere, so one still shows when its mesh is out of view or
    // missing.
    for (const MeshRenderer* renderer : meshRenderers_) {
        if (!(renderer->glowSize > 0.0f) || !seen(*renderer)) continue;
        const glm::vec3 at = renderer->transform().position();
        if (view.Touches(at, renderer->glowSize * 0.5f))
            pass.billboards.push_back({at, renderer->glowSize, renderer->glowColor, BlendMode::Additive});
    }
}

void Renderer::DrawFrame() {
    FindCameras();
    frame_.Clear();
    // The size and the quality level go into every frame, headless ones too, so what the level
    // asks of a backend can be read without one.
    const Input& input = engine_->input();
    frame_.size = {std::max(1, input.screenWidth()), std::max(1, input.screenHeight())};
    const QualitySettings& quality = QualitySettings::current();
    // A 540 by 960 window with no resolution asked for and a scale of 0.75 gives 405 by 720. The
    // clamp below keeps each side at 1 or more and stops a scale above 1 from exceeding the
    // window.
    const glm::vec2 world = glm::vec2(ScreenResolution::current().For(frame_.size)) * quality.level().resolutionScale;
    frame_.worldSize = glm::clamp(glm::ivec2(glm::round(world)), glm::ivec2(1), frame_.size);
    frame_.msaaSamples = quality.MultisamplesFor(frame_.size);
    if (!backend_->drawsFrames()) {
        // Headless: nothing is gathered, but what listens to the cameras still hears them.
        frame_.passes.clear();
        for (Camera* camera : cameras_) {
            camera->onPreRender.Invoke();
            camera->onPostRender.Invoke();
        }
        return;
    }

    CollectScene();
    const RenderSettings& settings = RenderSettings::current();
    // The sky is copied before any camera event, so a change made in onPreRender does not reach
    // this frame's sky.
    frame_.sky = true;
    frame_.skyTop = settings.skyTopColor;
    frame_.skyBottom = settings.skyBottomColor;

    // Passes that remain keep their emptied lists and the storage behind them; only added cameras
    // start with new ones.
    frame_.passes.resize(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        Camera& camera = *cameras_[i];
        camera.onPreRender.Invoke();
        GatherPass(camera, frame_.passes[i]);
        camera.onPostRender.Invoke();
    }

    // Placed between CollectScene, which sees the labels, and the canvas gathering, which needs
    // the faces, so a first label can show in this same frame.
    LoadFontsOnce();
    const CanvasMapping mapping = CanvasMapping::Current(*engine_);
    frame_.uiScale = mapping.scale;
    frame_.uiOffset = mapping.offset;
    SortCanvasRoots(uiRoots_);
    canvas_.Gather(uiRoots_, frame_.ui);

    backend_->Render(frame_);
    onFrameDrawn.Invoke(*backend_);
    backend_->Present();
}

}  // namespace engine
