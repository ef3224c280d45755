#pragma once
// Small hand-made scenes for the runner's components: a headless engine stepping physics once a
// frame (0.02 s frames), a runner with the template set-up's body, trigger volumes on named layers
// and bare platforms with notes and zones, linked the way the track generator links them.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/IPlayerSensor.h"
#include "game/player/PlayerSensor.h"
#include "game/song/NoteData.h"
#include "tests/support/EngineTest.h"

#include <deque>
#include <string>

namespace rr::test {

/// A platform without shape: the zones, notes and links are what the runner's components read.
class BarePlatform final : public IMapPlatform {
    RR_COMPONENT(BarePlatform)
public:
    BarePlatform() = default;
    BarePlatform(const BarePlatform&) = default;
    void PlayBeatVFX() override {}
    void SetZPosition(float) override {}
    void SetLength(float) override {}
    void ComputeSnapTransform(const glm::vec3& p, const glm::vec3& e, glm::vec3& position, glm::vec3& euler) override {
        position = p;
        euler = e;
    }
    float GetPlatformLocalX(float) const override { return 0.0f; }
    engine::Transform* GetMovingObject() override { return &transform(); }
};

/// An IPlayerSensor whose answer the test sets.
struct SensorAnswer final : IPlayerSensor {
    bool inPlatform = false;
    bool IsPlayerInThePlatform_Logically() const override { return inPlatform; }
};

class RunnerFixture : public EngineTest {
protected:
    RunnerFixture() : EngineTest(MakeConfig(0.02)) {}

    /// A runner at the origin with the template set-up's rigid body and box collider.
    engine::GameObject& MakeRunner() {
        engine::GameObject& runner = engine::GameObject::Create("Runner");
        PlayerSensor::SetUpRunnerBody(runner);
        return runner;
    }

    /// A trigger box 1 unit across on `layer` (by name; "" leaves layer 0), at `position`.
    engine::BoxCollider& MakeVolume(const std::string& layer, glm::vec3 position = {0, 1, 0},
                                    engine::Transform* parent = nullptr) {
        engine::GameObject& volume = engine::GameObject::Create(layer.empty() ? "Volume" : layer, parent);
        if (!layer.empty()) volume.setLayer(engine::Layers::NameToLayer(layer));
        volume.transform().setPosition(position);
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        return box;
    }

    /// A platform far from the runner holding one music note for each note given, with its
    /// approach, in-platform and after-leave volumes as children.
    struct Platform {
        BarePlatform* platform = nullptr;
        engine::BoxCollider* beforeEnter = nullptr;
        engine::BoxCollider* inPlatform = nullptr;
        engine::BoxCollider* afterLeave = nullptr;
    };
    Platform MakePlatform(std::initializer_list<NoteData> notes) {
        engine::GameObject& object = engine::GameObject::Create("Platform");
        object.transform().setPosition(kAway);
        Platform p;
        p.platform = &object.AddComponent<BarePlatform>();
        p.beforeEnter = &MakeVolume("BeforeEnterPlatformTrigger", kAway, &object.transform());
        p.inPlatform = &MakeVolume("InPlatformTrigger", kAway, &object.transform());
        p.afterLeave = &MakeVolume("AfterLeavePlatformTrigger", kAway, &object.transform());
        p.platform->beforeEnterTrigger = &p.beforeEnter->transform();
        p.platform->afterLeaveTrigger = &p.afterLeave->transform();
        for (const NoteData& n : notes) {
            NoteData& kept = notes_.emplace_back(n);
            engine::GameObject& noteObject = engine::GameObject::Create("Note", &object.transform());
            auto& note = noteObject.AddComponent<MusicNote>();
            note.noteData = &kept;
            p.platform->musicNotes.push_back(&note);
        }
        if (!p.platform->musicNotes.empty()) p.platform->firstNoteData = p.platform->musicNotes.front()->noteData;
        return p;
    }

    static NoteData Note(float time, float yPlatform = 0.0f, PlatformType type = PlatformType::Bot) {
        NoteData n;
        n.time = time;
        n.yPlatform = yPlatform;
        n.platformType = type;
        return n;
    }

    /// Puts a volume over the runner (or far away again); contacts change at the next step.
    static void Over(engine::BoxCollider& volume) { volume.transform().setPosition({0, 1, 0}); }
    static void Away(engine::BoxCollider& volume) { volume.transform().setPosition(kAway); }

    static constexpr glm::vec3 kAway{100.0f, 0.0f, 0.0f};
    std::deque<NoteData> notes_;  // the notes the platforms point at
};

}  // namespace rr::test
