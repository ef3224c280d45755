#pragma once
// IMapPlatform: one platform of the track, covering one note or a chain of linked notes, with the
// music notes standing on it. The track generator takes it from a pool per template, sizes it
// (SetLength, then SetZPosition), places its trigger zones and its notes, and gives it back once the
// runner has passed it. The kinds differ in shape: flat, rounded, twisted.
//
// Geometry: z is the track's forward axis, x sideways, y up; "local" is the platform's own space.
// The platform holds the notes of the song's list by pointer; the list outlives the level.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/gameplay/map/IBouncingMovable.h"
#include "game/gameplay/pool/IReusable.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace rr {

struct NoteData;
class MusicNote;

class IMapPlatform : public engine::Component, public IReusable, public IBouncingMovable {
public:
    NoteData* firstNoteData = nullptr;           ///< the note the platform starts at
    engine::Transform* beforeEnterTrigger = nullptr;  ///< zone just before the platform (a box volume)
    engine::Transform* afterLeaveTrigger = nullptr;   ///< zone just after it; entering it recycles the platform
    bool isFirstPlatform = false;
    bool isLastPlatform = false;
    std::vector<MusicNote*> musicNotes;          ///< the notes on this platform, in note order

    IMapPlatform* NextMapPlatform() const { return _nextMapPlatform.get(); }

    /// Where the track generator put the platform: the depth it begins at and its length, in the
    /// generator's space (for tools and tests; the platform's own geometry is what counts in play).
    float spanBegin() const { return spanBegin_; }
    float spanLength() const { return spanLength_; }
    void SetSpan(float begin, float length) {
        spanBegin_ = begin;
        spanLength_ = length;
    }
    void SetNextMapPlatform(IMapPlatform* next) { _nextMapPlatform = next; }

    virtual void PlayBeatVFX() = 0;
    /// Puts the platform so that it begins at track depth `zPosition` (its parent's space).
    virtual void SetZPosition(float zPosition) = 0;
    /// Stretches the platform to `length` track units; called before SetZPosition.
    virtual void SetLength(float length) = 0;
    /// Puts a world point (and Euler angles) on the platform's surface.
    virtual void ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                                      glm::vec3& position, glm::vec3& eulerAngle) = 0;
    /// Builds the platform once as if it began at `firstNote` and were `length` long, so that its
    /// buffers (splines, meshes) hold that size before play; its first note is as it was after.
    void SizeInAdvance(NoteData& firstNote, float length);
    /// Clears the next platform and the notes, re-enables the two zones, stops any sideways motion.
    void ResetProperties() override;
    /// The surface's sideways offset at a local depth.
    virtual float GetPlatformLocalX(float atLocalZ) const = 0;
    float GetMovemementSpeed() const override;
    void GetXLImits(float& left, float& right) const override;
    engine::Transform* GetMovingObject() override = 0;

    void Fields(engine::FieldVisitor& v) override;

protected:
    IMapPlatform() = default;
    IMapPlatform(const IMapPlatform& other);

private:
    engine::Ref<IMapPlatform> _nextMapPlatform;
    float spanBegin_ = 0.0f;
    float spanLength_ = 0.0f;
};

/// Enables or disables the box volume on a trigger zone's object, if it has one.
void SetZoneEnabled(engine::Transform* zone, bool enabled);
/// Makes a box volume `depth` long along its object's z, centred at `centreZ` (null: nothing).
void SizeAlongZ(engine::BoxCollider* box, float depth, float centreZ);
/// The box volume of a zone's object, or null.
engine::BoxCollider* ZoneCollider(engine::Transform* zone);

}  // namespace rr
