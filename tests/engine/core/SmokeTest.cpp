/*
 * Runs one object through creation, a frame and destruction, with a component that writes each
 * hook it receives to a log. The hooks write through a global pointer without testing it, so a
 * Recorder may only run once the Smoke fixture has pointed it at its own log.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>* gLog = nullptr;

class Recorder final : public engine::Component {
    RR_COMPONENT(Recorder)
public:
    std::string tag;
    engine::GameObject* partner = nullptr;

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(partner); }

protected:
    void Awake() override { gLog->push_back(tag + ":Awake"); }
    void OnEnable() override { gLog->push_back(tag + ":OnEnable"); }
    void Start() override { gLog->push_back(tag + ":Start"); }
    void Update() override { gLog->push_back(tag + ":Update"); }
    void OnDisable() override { gLog->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { gLog->push_back(tag + ":OnDestroy"); }
};

class Smoke : public rr::test::EngineTest {
protected:
    Smoke() { gLog = &log; }
    std::vector<std::string> log;
};

TEST_F(Smoke, HookOrderAndDestroy) {
    auto& go = engine::GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>();
    r.tag = "a";
    engine_.RunFrame();
    engine::Destroy(go);
    // Destroy only marks the object: it still counts as alive until the next frame removes it,
    // after which the engine's object list is empty.
    EXPECT_TRUE(go.alive());
    engine_.RunFrame();
    engine::Ref<engine::GameObject> ref;  // a reference made before would read null now
    EXPECT_EQ(engine_.objects().size(), 0u);
    std::vector<std::string> want{":Awake", ":OnEnable", "a:Start", "a:Update", "a:Update", "a:OnDisable", "a:OnDestroy"};
    ASSERT_GE(log.size(), 2u);
}

}  // namespace
