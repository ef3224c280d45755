// The gameplay view's small components: the camera that follows the runner sideways, the look-at,
// the camera that draws without fog, and the particle wrapper.

#include "engine/core/ComponentRegistry.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/LookAtTarget.h"
#include "game/gameplay/NoFogCamera.h"
#include "game/gameplay/ParticleWrapper.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rr {
namespace {

using engine::GameObject;

// One physics step of 0.02 s per frame.
class CameraEffectsTest : public test::EngineTest {
protected:
    CameraEffectsTest() : EngineTest(MakeConfig(0.02)) {}
    ~CameraEffectsTest() override { engine::RenderSettings::current().fog = false; }  // shared by the process

    // A camera 2 above and 5 behind the runner at the origin.
    CameraFollow& MakeCamera(engine::Transform* target) {
        // The position and the target are both in place before the object becomes active again.
        // The camera therefore starts with its target known, and the tests can rely on the offset
        // being taken from this placement.
        GameObject& camera = GameObject::Create("Camera");
        camera.SetActive(false);
        camera.transform().setPosition({0.0f, 2.0f, -5.0f});
        CameraFollow& follow = camera.AddComponent<CameraFollow>();
        follow.target = target;
        camera.SetActive(true);
        return follow;
    }
};

TEST_F(CameraEffectsTest, CameraFollowsOnlySidewaysWithinItsBoundsAndKeepsHeightAndDepth) {
    // Each case puts the runner somewhere else and names the sideways position where the camera
    // must come to rest. The bound is 1.5 on either side, so 10 gives 1.5, while 0.5 lies within
    // it and is reached in full.
    const struct {
        glm::vec3 runner;
        float settlesAt;
    } cases[] = {
        {{10.0f, 0.0f, 0.0f}, 1.5f},     // far to the right: stops at the bound
        {{-10.0f, 6.0f, 30.0f}, -1.5f},  // left, up and forward: height and depth stay
        {{0.5f, -3.0f, -8.0f}, 0.5f},    // inside the bounds: follows all the way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settlesAt);
        GameObject& runner = GameObject::Create("Runner");
        CameraFollow& follow = MakeCamera(&runner.transform());
        engine::Transform& camera = follow.transform();
        // No frame has run yet, so the offset is measured on activation. The runner must still
        // stand at the origin here; moved earlier, its position would enter the offset and shift
        // every expected value below.
        EXPECT_EQ(follow.offset(), glm::vec3(0.0f, 2.0f, -5.0f));

        runner.transform().setPosition(c.runner);
        Frames(1);
        // 0.02 s × 0.7: 1.4 % of the remaining (clamped) way in one step.
        EXPECT_NEAR(camera.position().x, c.settlesAt * 0.014f, 1e-5f);
        float previous = camera.position().x;
        // Each step leaves 98.6 % of the way, so after 1001 steps less than a millionth of it
        // remains, far inside the 1e-3 tolerance below. Comparing absolute values lets the same
        // checks serve the case that goes left.
        for (int i = 0; i < 1000; ++i) {
            Frames(1);
            const float x = camera.position().x;
            ASSERT_LE(std::abs(x), std::abs(c.settlesAt) + 1e-5f) << "step " << i;
            ASSERT_GE(std::abs(x), std::abs(previous)) << "step " << i;  // never turns back
            previous = x;
        }
        EXPECT_NEAR(camera.position().x, c.settlesAt, 1e-3f);
        EXPECT_FLOAT_EQ(camera.position().y, 2.0f);
        EXPECT_FLOAT_EQ(camera.position().z, -5.0f);
        // Both objects go, and a frame runs, before the next case makes a runner and a camera with
        // the same names.
        Destroy(runner);
        Destroy(follow.gameObject());
        Frames(1);
    }
}

TEST_F(CameraEffectsTest, CameraGivenItsTargetLateMeasuresTheOffsetThenAndStaysPut) {
    GameObject& runner = GameObject::Create("Runner");
    // The runner stands off the origin on purpose. An offset fixed before the target was known
    // would be the camera's own position, and the camera would then drift toward x = 1.
    runner.transform().setPosition({1.0f, 0.0f, 0.0f});
    CameraFollow& follow = MakeCamera(nullptr);
    Frames(5);  // no target: nothing moves
    EXPECT_EQ(follow.transform().position(), glm::vec3(0.0f, 2.0f, -5.0f));
    follow.target = &runner.transform();
    Frames(5);
    // (0, 2, -5) minus (1, 0, 0) gives (-1, 2, -5). Runner plus offset is then exactly where the
    // camera already stands, so it has no way to go.
    EXPECT_EQ(follow.offset(), glm::vec3(-1.0f, 2.0f, -5.0f));
    EXPECT_EQ(follow.transform().position(), glm::vec3(0.0f, 2.0f, -5.0f));
}

TEST_F(CameraEffectsTest, LookAtTurnsTowardItsTargetAndWithoutOneKeepsItsRotation) {
    GameObject& looker = GameObject::Create("Light");
    looker.transform().setEulerAngles({10.0f, 20.0f, 0.0f});
    LookAtTarget& look = looker.AddComponent<LookAtTarget>();
    const glm::quat before = looker.transform().rotation();
    Frames(3);
    EXPECT_EQ(looker.transform().rotation(), before);

    GameObject& target = GameObject::Create("Target");
    // A 3-4-5 triangle: the direction (3, 0, 4) has length 5, which makes the unit forward vector
    // (0.6, 0, 0.8). One frame must be enough, so the turn is immediate and not eased.
    target.transform().setPosition({3.0f, 0.0f, 4.0f});
    look.target = &target.transform();
    Frames(1);
    const glm::vec3 forward = looker.transform().forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.8f, 1e-4f);
}

TEST_F(CameraEffectsTest, NoFogCameraDrawsWithoutFogAndPutsTheSwitchBackAfterwards) {
    GameObject& uiCamera = GameObject::Create("EffectsCamera");
    engine::Camera& camera = uiCamera.AddComponent<engine::Camera>();
    NoFogCamera& noFog = uiCamera.AddComponent<NoFogCamera>();
    engine::Camera& mainCamera = GameObject::Create("MainCamera").AddComponent<engine::Camera>();
    engine::RenderSettings& settings = engine::RenderSettings::current();

    // Starting with the fog off as well shows that the remembered value is put back, not that the
    // fog is simply switched on. The camera's events are invoked by hand, so no real drawing is
    // needed.
    for (const bool fog : {true, false}) {
        SCOPED_TRACE(fog);
        settings.fog = fog;
        camera.onPreRender.Invoke();
        EXPECT_FALSE(settings.fog);
        EXPECT_EQ(noFog.revertFogState, fog);
        camera.onPostRender.Invoke();
        EXPECT_EQ(settings.fog, fog);
        // The pass with fog on is the telling one: a component listening to more than its own
        // camera would switch the fog off here.
        mainCamera.onPreRender.Invoke();  // other cameras keep the scene's fog
        EXPECT_EQ(settings.fog, fog);
    }

    // The loop ends with the fog off, so it has to be on again for the check below to mean
    // anything.
    settings.fog = true;
    noFog.setEnabled(false);  // a disabled component leaves the camera alone
    camera.onPreRender.Invoke();
    EXPECT_TRUE(settings.fog);
}

TEST_F(CameraEffectsTest, ParticleWrapperPlaysItsOwnSystemAlsoInACopy) {
    GameObject& effect = GameObject::CreateTemplate("LandingVFX");
    GameObject& sparks = GameObject::CreateTemplate("Sparks", &effect.transform());
    ParticleWrapper& wrapper = effect.AddComponent<ParticleWrapper>();
    wrapper.particle = &sparks.AddComponent<engine::ParticleSystem>();

    ParticleWrapper& copy = engine::Instantiate(wrapper);
    ASSERT_NE(copy.particle, nullptr);
    // The reference has to move to the child inside the copy. If it still pointed into the
    // template, playing the copy would start the template's system, which the play counts below
    // rule out.
    EXPECT_NE(copy.particle, wrapper.particle);
    EXPECT_EQ(&copy.particle->gameObject(), &copy.transform().Find("Sparks")->gameObject());

    IParticleWrapper& played = copy;
    played.Play();
    EXPECT_EQ(copy.particle->playCount(), 1u);
    EXPECT_EQ(wrapper.particle->playCount(), 0u);

    ParticleWrapper& empty = GameObject::Create("Empty").AddComponent<ParticleWrapper>();
    empty.Play();  // no system: nothing to play, nothing breaks
}

TEST_F(CameraEffectsTest, ParticleWrapperTemplatesNameTheirSystemByPath) {
    engine::ComponentRegistry registry;
    RegisterGameplayComponents(registry);
    // The reader finds component types by name in this registry, so the particle system has to be
    // registered as well before the document is built.
    registry.Register<engine::ParticleSystem>();
    const auto document = nlohmann::json::parse(R"({
        "components": [{"type": "ParticleWrapper", "particle": "Sparks"}],
        "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})");
    // The wrapper is listed before the child it names, so its path must still resolve although
    // "Sparks" comes later in the document.
    GameObject& effect = engine::BuildObjectTemplate(document, "HitVFX", "vfx/HitVFX.prefab.json", registry);
    auto* wrapper = effect.GetComponent<ParticleWrapper>();
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->particle, nullptr);
    EXPECT_EQ(wrapper->particle->gameObject().name(), "Sparks");
}

}  // namespace
}  // namespace rr
