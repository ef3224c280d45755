/*
 * Restores a note for reuse and tells a back-and-forth motion how fast and how far the note's body
 * may go. Speed and limits come from noteData, which a reset clears, so they read as zero until a
 * new note is set.
 */
#include "game/gameplay/map/MusicNote.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/map/DebugLabel.h"
#include "game/song/NoteData.h"

namespace rr {

void MusicNote::Fields(engine::FieldVisitor& v) {
    v.Reference("visualWall", visualWall);
    v.Reference("beforeWallTrigger", beforeWallTrigger);
    v.Reference("visualNote", visualNote);
    v.Reference("noteTrigger", noteTrigger);
    v.Reference("beforeNoteTrigger", beforeNoteTrigger);
    v.Reference("debugTime", debugTime);
}

void MusicNote::ResetProperties() {
    if (visualWall) visualWall->SetActive(true);
    if (beforeWallTrigger) beforeWallTrigger->setEnabled(true);
    transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    noteData = nullptr;
    if (visualNote) visualNote->SetActive(true);
    if (noteTrigger) noteTrigger->setEnabled(true);
    if (beforeNoteTrigger) beforeNoteTrigger->setEnabled(true);
}

float MusicNote::GetMovemementSpeed() const { return noteData ? noteData->xSpeed : 0.0f; }

void MusicNote::GetXLImits(float& left, float& right) const {
    left = noteData ? noteData->xMin : 0.0f;
    right = noteData ? noteData->xMax : 0.0f;
}

// The visible body is what moves, not the note's root; without a body the result is null, meaning
// that nothing may move.
engine::Transform* MusicNote::GetMovingObject() { return visualNote ? &visualNote->transform() : nullptr; }

}  // namespace rr
