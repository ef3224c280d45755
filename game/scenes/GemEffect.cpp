#include "game/scenes/GemEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundEffects.h"
#include "game/settings/SettingsVolume.h"
#include "game/gameplay/map/GemObject.h"
#include "game/ui/gems/VFXGemSplitter.h"

namespace rr::scenes {
namespace {

constexpr glm::vec3 kRigPosition{0.0f, -5000.0f, 0.0f};  // beyond every scene camera's far plane
constexpr float kPlaneDistance = 10.0f;                   // from the burst camera to the counter plane
constexpr glm::vec4 kGemColor{0.35f, 0.82f, 1.0f, 1.0f};

engine::GameObject& Part(const char* name, engine::Transform& rig, glm::vec3 local) {
    engine::GameObject& part = engine::GameObject::Create(name, &rig);
    part.transform().setLocalPosition(local);
    return part;
}

// An inactive gem under the rig, copied by the splitter's pool: a turned cube that glows a little,
// with a kinematic body so the arrival volume notices it.
GemObject& MakeGemTemplate(engine::Transform& rig) {
    engine::GameObject& gem = Part("GemTemplate", rig, {0.0f, 0.0f, 0.0f});
    gem.SetActive(false);
    auto& body = gem.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    gem.AddComponent<engine::BoxCollider>().size = glm::vec3(0.5f);
    GemObject& gemObject = gem.AddComponent<GemObject>();
    engine::GameObject& mesh = engine::GameObject::Create("Mesh", &gem.transform());
    mesh.transform().setLocalScale({0.38f, 0.38f, 0.38f});
    mesh.transform().setLocalEulerAngles({45.0f, 0.0f, 45.0f});
    auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
    renderer.setPrimitive(engine::PrimitiveType::Box);
    renderer.color = kGemColor;
    renderer.emission = 0.45f;
    return gemObject;
}

}  // namespace

int GemEffectLayer() {
    const int layer = engine::Layers::Add("GemEffect");
    return layer >= 0 ? layer : engine::Layers::NameToLayer("TransparentFX");
}

VFXGemSplitter& BuildGemSplitter(engine::Transform* parent) {
    const int layer = GemEffectLayer();
    engine::GameObject& rig = engine::GameObject::Create("GemEffect", parent);
    rig.transform().setPosition(kRigPosition);
    engine::Transform& at = rig.transform();

    engine::GameObject& cameraObject = Part("GemCamera", at, {0.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.cullingMask = 1u << layer;
    camera.overUserInterface = true;
    camera.depth = 100;
    camera.farClipPlane = 100.0f;
    camera.setEnabled(false);  // on during bursts only

    // The plane the destination ray ends on: the whole view at the counter's depth.
    engine::GameObject& plane = Part("CounterPlane", at, {0.0f, 0.0f, kPlaneDistance});
    plane.setLayer(engine::Layers::NameToLayer("UI"));
    plane.AddComponent<engine::BoxCollider>().size = {100.0f, 100.0f, 0.1f};

    engine::GameObject& start = Part("SplitterPosition", at, {0.0f, -1.0f, kPlaneDistance});
    engine::GameObject& pool = Part("GemPool", at, {0.0f, 0.0f, 0.0f});
    pool.setLayer(layer);
    GemObject& gemTemplate = MakeGemTemplate(at);

    // The splitter's object is the destination: its trigger volume moves with it.
    engine::GameObject& object = Part("GemsDestination", at, {0.0f, 0.0f, kPlaneDistance});
    auto& volume = object.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {0.8f, 0.8f, 2.0f};
    object.AddComponent<engine::AudioSource>();
    object.AddComponent<SettingsVolume>();  // the player's effects volume
    auto& splitter = object.AddComponent<VFXGemSplitter>();
    splitter.gemTemplate = gemTemplate;
    splitter.spliterPosition = start;
    splitter.gemPool = pool;
    splitter.theCamera = camera;
    splitter.gemsDestination = object;
    splitter.clipGemArrived = sounds::SoundEffect(sounds::kGemArrived);
    splitter.clipGemExplode = sounds::SoundEffect(sounds::kGemExplode);
    return splitter;
}

}  // namespace rr::scenes
