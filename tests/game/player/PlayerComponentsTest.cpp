// The runner's templates: every character of the shipped catalogue loads through the asset store
// and the object-template database with the runner set-up, the shared rig and working components;
// and the registrations give a template what it leaves out.

#include "game/player/PlayerComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/gameplay/IParticleWrapper.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "tests/game/gameplay/TrackTestRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace rr;

// Checks runner templates from two sides against one shared list of physics, collider and
// animation settings. The catalogue test takes its names from the character list, loads each
// template, and applies the list to the template and again to an instance of it, then examines the
// wiring between components, the bones and the colours. The registration test builds a runner from
// a nearly empty document and applies the same list, so a changed setting has to be changed in the
// shipped templates, the registrations and here together.
void ExpectRunnerSetUp(const engine::GameObject& runner) {
    EXPECT_EQ(engine::Layers::LayerToName(runner.layer()), "Player");
    const auto* body = runner.GetComponent<engine::Rigidbody>();
    // A failed ASSERT leaves only this helper, so the calling test carries on; here it protects
    // the dereferences below.
    ASSERT_TRUE(body);
    EXPECT_EQ(body->mass, 1.0f);
    EXPECT_EQ(body->drag, 1.0f);
    EXPECT_EQ(body->angularDrag, 1.0f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->interpolation, engine::Interpolation::None);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetection::Discrete);
    // Collecting every box, instead of asking for one, also catches a second collider added on top
    // of the template's own.
    std::vector<engine::BoxCollider*> boxes;
    runner.GetComponents(boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->isTrigger);
    // Centred at y 1 with height 2, the box reaches from the runner's origin up to y 2.
    EXPECT_EQ(boxes[0]->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(boxes[0]->size, glm::vec3(0.6f, 2.0f, 1.0f));
    std::vector<engine::AnimationPlayer*> players;
    runner.GetComponents(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_FALSE(players[0]->applyRootMotion);
    EXPECT_TRUE(players[0]->updateInFixedStep);
    EXPECT_TRUE(players[0]->alwaysAnimate);
}

class RunnerTemplatesTest : public test::TrackTest {
protected:
    // Parses the catalogue straight from the source assets, so the names come from the data and
    // not from a copy in the test. An unreadable file or an entry without a prefabName throws and
    // fails the test.
    static std::vector<std::string> PrefabNames() {
        std::ifstream in(std::string(RR_SOURCE_ASSETS_DIR) + "/AssetBundle/Android/jsonfiles/configs/CharListJson.json");
        std::vector<std::string> names;
        for (const auto& character : nlohmann::json::parse(in)) names.push_back(character.at("prefabName"));
        return names;
    }
};

TEST_F(RunnerTemplatesTest, EveryCharacterHasARunnerWithTheSetUpTheRigAndWorkingComponents) {
    const std::vector<std::string> names = PrefabNames();
    // The count is fixed so that a shortened list cannot pass unnoticed; adding a character to the
    // catalogue means changing it here.
    ASSERT_EQ(names.size(), 8u);
    const char* bones[][2] = {{"Hips", "Rig/Hips"},           {"Spine", "Rig/Hips/Spine"},      {"Head", "Rig/Hips/Spine/Head"},
                              {"ArmL", "Rig/Hips/Spine/ArmL"}, {"ArmR", "Rig/Hips/Spine/ArmR"}, {"LegL", "Rig/Hips/LegL"},
                              {"LegR", "Rig/Hips/LegR"}};
    std::vector<glm::vec4> torsoColours;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto runnerTemplate = rig_->templates().GetResource(name);
        ASSERT_TRUE(runnerTemplate);
        ExpectRunnerSetUp(*runnerTemplate);

        engine::GameObject& runner = engine::Instantiate(*runnerTemplate);
        // Checked again on the copy, because a template can be right while instantiation loses or
        // duplicates a component.
        ExpectRunnerSetUp(runner);
        PlayerEntity* entity = runner.GetComponent<PlayerEntity>();
        ASSERT_TRUE(entity);
        EXPECT_TRUE(entity->playerController() && entity->playerForce() && entity->playerWin());
        ASSERT_TRUE(entity->playerSensor() && entity->playerDeath() && entity->playerDance());
        // The sensor is converted to its interface before comparing, as the fields hold interface
        // pointers. The ASSERT above rules out two nulls comparing equal.
        EXPECT_EQ(entity->playerDeath()->iPlayerSensor, static_cast<IPlayerSensor*>(entity->playerSensor()));
        EXPECT_EQ(entity->playerDance()->iPlayerSensor, static_cast<IPlayerSensor*>(entity->playerSensor()));
        EXPECT_EQ(entity->playerSensor()->playerCollider, runner.GetComponent<engine::BoxCollider>());

        for (const auto& [bone, path] : bones) {
            const engine::Transform* b = runner.transform().Find(path);
            ASSERT_TRUE(b) << path;
            // Each bone carries its visible part as a direct child named after it, such as
            // HipsMesh under Rig/Hips.
            const engine::Transform* mesh = b->Find(std::string(bone) + "Mesh");
            ASSERT_TRUE(mesh) << bone;
            EXPECT_TRUE(mesh->gameObject().GetComponent<engine::MeshRenderer>()) << bone;
        }
        // Feet on the ground at y 0, about 1.8 tall.
        const engine::Transform* leg = runner.transform().Find("Rig/Hips/LegL/LegLMesh");
        // Half the scaled height below the centre is the lower edge, given a mesh one unit high
        // around its origin: a centre at 0.4 with scale 0.8 ends at 0.
        const float feet = leg->position().y - 0.5f * leg->lossyScale().y;
        EXPECT_NEAR(feet, 0.0f, 1e-4f);
        const engine::Transform* head = runner.transform().Find("Rig/Hips/Spine/Head/HeadMesh");
        const float top = head->position().y + 0.5f * head->lossyScale().y;
        EXPECT_NEAR(top, 1.8f, 0.15f);
        torsoColours.push_back(runner.transform().Find("Rig/Hips/Spine/SpineMesh")->gameObject().GetComponent<engine::MeshRenderer>()->color);
    }
    // Compares each pair once. Every pass of the loop above adds one colour, so an index means the
    // same character in both lists.
    for (std::size_t i = 0; i < torsoColours.size(); ++i)
        for (std::size_t j = i + 1; j < torsoColours.size(); ++j)
            EXPECT_NE(torsoColours[i], torsoColours[j]) << names[i] << " and " << names[j] << " look alike";
}

TEST(PlayerComponentsRegistration, ATemplateWithOnlyTheRunnersComponentsGetsTheWholeSetUp) {
    engine::Engine engine;
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    RegisterPlayerComponents(registry);
    for (const char* type : {"PlayerEntity", "PlayerSensor", "PlayerController", "PlayerDance", "PlayerForce", "PlayerDeath",
                             "PlayerWin", "PlayerMoveAlongSpline", "NoteCatcher", "AnimationPlayer"})
        EXPECT_TRUE(registry.Contains(type)) << type;

    // The document names no body, box or animation player and no layer, so everything the shared
    // check asks for has to come from the registrations.
    const auto document = nlohmann::json::parse(R"({"components": [
        {"type": "PlayerEntity"}, {"type": "PlayerSensor"}, {"type": "PlayerDance"}]})");
    engine::GameObject& runner = engine::BuildObjectTemplate(document, "Bare", "Bare.prefab.json", registry);
    ExpectRunnerSetUp(runner);
}

}  // namespace
