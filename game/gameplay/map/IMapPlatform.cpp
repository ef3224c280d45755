/*
 * Holds what the platform kinds share: the reset for reuse, the sideways speed and limits read
 * from the first note, and helpers that switch or resize box volumes. The copy constructor lists
 * its fields by hand, so the next platform, the notes and the span start empty or zero in a copy,
 * and a new field must be added there to be carried over.
 */
#include "game/gameplay/map/IMapPlatform.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/map/IMove.h"
#include "game/song/NoteData.h"

namespace rr {

// A copy is a fresh platform: its notes and its neighbour belong to the original's place on a track.
IMapPlatform::IMapPlatform(const IMapPlatform& other)
    : engine::Component(other),
      IReusable(other),
      IBouncingMovable(other),
      firstNoteData(other.firstNoteData),
      beforeEnterTrigger(other.beforeEnterTrigger),
      afterLeaveTrigger(other.afterLeaveTrigger),
      isFirstPlatform(other.isFirstPlatform),
      isLastPlatform(other.isLastPlatform) {}

void IMapPlatform::Fields(engine::FieldVisitor& v) {
    v.Reference("beforeEnterTrigger", beforeEnterTrigger);
    v.Reference("afterLeaveTrigger", afterLeaveTrigger);
}

// SetLength may read the first note, as the twisted platform does for its turns, so the note is
// swapped in for that call alone.
void IMapPlatform::SizeInAdvance(NoteData& firstNote, float length) {
    NoteData* const before = firstNoteData;
    firstNoteData = &firstNote;
    SetLength(length);
    firstNoteData = before;
}

// Clearing the list drops only the pointers; the first note, the first and last marks and the span
// stay as they are.
void IMapPlatform::ResetProperties() {
    _nextMapPlatform = nullptr;
    musicNotes.clear();
    SetZoneEnabled(beforeEnterTrigger, true);
    SetZoneEnabled(afterLeaveTrigger, true);
    if (auto* move = gameObject().GetComponent<IMove>()) move->StopMoving();
}

float IMapPlatform::GetMovemementSpeed() const { return firstNoteData ? firstNoteData->xSpeed : 0.0f; }

void IMapPlatform::GetXLImits(float& left, float& right) const {
    left = firstNoteData ? firstNoteData->xMin : 0.0f;
    right = firstNoteData ? firstNoteData->xMax : 0.0f;
}

engine::BoxCollider* ZoneCollider(engine::Transform* zone) {
    return zone ? zone->gameObject().GetComponent<engine::BoxCollider>() : nullptr;
}

void SizeAlongZ(engine::BoxCollider* box, float depth, float centreZ) {
    if (!box) return;
    box->size.z = depth;
    box->center.z = centreZ;
}

void SetZoneEnabled(engine::Transform* zone, bool enabled) {
    if (auto* box = ZoneCollider(zone)) box->setEnabled(enabled);
}

}  // namespace rr
