#pragma once
// MusicNote: a note standing on a platform for the runner to catch, with the trigger volumes the
// runner's sensor reads (the note itself and the zone before it) and, on some templates, a wall in
// front of it with a zone before the wall. Catching hides the body and the sensor disables the
// volumes it entered; the reset undoes both.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/map/IBouncingMovable.h"
#include "game/gameplay/pool/IReusable.h"

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine

namespace rr {

struct NoteData;
class DebugLabel;

class MusicNote final : public engine::Component, public IReusable, public IBouncingMovable {
    RR_COMPONENT(MusicNote)
public:
    engine::GameObject* visualWall = nullptr;        ///< the wall in front of the note; may be absent
    engine::BoxCollider* beforeWallTrigger = nullptr;  ///< the zone before the wall; may be absent
    engine::GameObject* visualNote = nullptr;        ///< the note's visible body
    engine::BoxCollider* noteTrigger = nullptr;
    engine::BoxCollider* beforeNoteTrigger = nullptr;
    DebugLabel* debugTime = nullptr;                 ///< may be absent
    NoteData* noteData = nullptr;                    ///< the note shown; set by the track generator

    void ResetProperties() override;
    float GetMovemementSpeed() const override;
    void GetXLImits(float& left, float& right) const override;
    engine::Transform* GetMovingObject() override;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
