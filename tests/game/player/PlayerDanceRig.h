#pragma once
// A runner with its dance on a headless engine, the clips it may ask for in the animation
// database, and hand-made platforms: a flat surface at a set height whose snap keeps x and z and
// tilts by a set angle, with its trigger volumes and music notes as children, counting its beats.

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/gameplay/IParticleWrapper.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/ThemeSetting.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/PlayerDance.h"
#include "game/song/NoteData.h"
#include "tests/support/EngineTest.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace rr::test {

/// Counts its plays.
class CountingParticle final : public IParticleWrapper {
    RR_COMPONENT(CountingParticle)
public:
    int plays = 0;
    void Play() override { ++plays; }
};

class FakePlatform final : public IMapPlatform {
    RR_COMPONENT(FakePlatform)
public:
    float surfaceY = 0.0f;  ///< the snap height
    float tiltZ = 0.0f;     ///< the snap's z angle
    int beats = 0;

    void PlayBeatVFX() override { ++beats; }
    void SetZPosition(float) override {}
    void SetLength(float) override {}
    void ComputeSnapTransform(const glm::vec3& p, const glm::vec3& e, glm::vec3& position, glm::vec3& eulerAngle) override {
        position = {p.x, surfaceY, p.z};
        eulerAngle = {e.x, e.y, tiltZ};
    }
    float GetPlatformLocalX(float) const override { return 0.0f; }
    engine::Transform* GetMovingObject() override { return &transform(); }
};

class PlayerDanceTest : public EngineTest {
protected:
    PlayerDanceTest()
        : track(engine::GameObject::Create("Track")),
          runner(engine::GameObject::Create("Runner")),
          clips(*SingletonMono<AnimationDatabase>::Instance()) {
        setting.kLengthFactor = setting.kDefaultLengthFactor = 15.0f;  // clips play as authored
        dance = &runner.AddComponent<PlayerDance>();
        dance->mapSetting = &setting;
        dance->themeSetting = &theme;
        dance->mapGeneratorTransform = &track.transform();
    }

    /// A clip of `length` seconds in the database under `name`.
    engine::AnimationClipPtr AddClip(const std::string& name, float length, bool loop = false) {
        auto clip = std::make_shared<engine::AnimationClip>(name, length, loop, std::vector<engine::BoneTrack>{});
        clips.database[name] = clip;
        return clip;
    }

    /// A note kept by the fixture, every speed 1.
    NoteData& Note(float time) {
        NoteData& n = notes_.emplace_back();
        n.time = time;
        n.animLandingSpeed = n.animRunningStartSpeed = n.animRunningLoopSpeed = n.animRunningEndSpeed = 1.0f;
        n.animJumpOffSpeed = n.animInTheAirBeginSpeed = n.animInTheAirLoopSpeed = 1.0f;
        return n;
    }

    struct Platform {
        FakePlatform* platform;
        engine::BoxCollider* before;
        engine::BoxCollider* in;
        engine::BoxCollider* after;
        std::vector<engine::BoxCollider*> noteVolumes;  ///< each note's own volume
        std::vector<engine::BoxCollider*> beforeNoteVolumes;
    };

    /// A platform at height `y` carrying `platformNotes`.
    Platform AddPlatform(std::vector<NoteData*> platformNotes, float y = 0.0f) {
        engine::GameObject& go = engine::GameObject::Create("Platform", &track.transform());
        Platform p{&go.AddComponent<FakePlatform>(), Volume(go, "Before"), Volume(go, "In"), Volume(go, "After"), {}, {}};
        p.platform->surfaceY = y;
        p.platform->firstNoteData = platformNotes.front();
        for (NoteData* data : platformNotes) {
            engine::GameObject& noteObject = engine::GameObject::Create("Note", &go.transform());
            MusicNote& note = noteObject.AddComponent<MusicNote>();
            note.noteData = data;
            p.platform->musicNotes.push_back(&note);
            p.noteVolumes.push_back(Volume(noteObject, "NoteTrigger"));
            p.beforeNoteVolumes.push_back(Volume(noteObject, "BeforeNote"));
        }
        return p;
    }

    /// A particle template for the theme.
    engine::GameObject& ParticleTemplate(const char* name) {
        engine::GameObject& t = engine::GameObject::CreateTemplate(name);
        t.AddComponent<CountingParticle>();
        return t;
    }

    const engine::AnimationClip* CurrentClip() const {
        const engine::AnimationState* s = dance->animationComponent->currentState();
        return s ? s->clip() : nullptr;
    }

    static engine::BoxCollider* Volume(engine::GameObject& parent, const char* name) {
        engine::BoxCollider& box = engine::GameObject::Create(name, &parent.transform()).AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        return &box;
    }

    engine::GameObject& track;
    engine::GameObject& runner;
    AnimationDatabase& clips;
    MapSetting setting;
    ThemeSetting theme;
    PlayerDance* dance = nullptr;
    std::deque<NoteData> notes_;  // stable addresses
};

}  // namespace rr::test
