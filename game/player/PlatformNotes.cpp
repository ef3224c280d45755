/*
 * Finds the platform behind a collider and the pair of notes that bounds the jump to the next
 * platform.
 */
#include "game/player/PlatformNotes.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace rr {

IMapPlatform* PlatformOf(const engine::BoxCollider& volume) {
    return volume.gameObject().GetComponentInParent<IMapPlatform>();
}

const NoteData* FirstNoteOf(const IMapPlatform& platform) {
    // The null test guards the dereference below; an empty list or a null entry falls back to
    // firstNoteData.
    if (platform.musicNotes.empty() || !platform.musicNotes.front()) return platform.firstNoteData;
    return platform.musicNotes.front()->noteData;
}

const NoteData* LastNoteOf(const IMapPlatform& platform) {
    if (platform.musicNotes.empty() || !platform.musicNotes.back()) return platform.firstNoteData;
    return platform.musicNotes.back()->noteData;
}

Jump JumpFrom(const IMapPlatform& platform) {
    const IMapPlatform* next = platform.NextMapPlatform();
    if (!next) return {};
    // Either note may still be null, in which case the Jump tests false.
    return Jump{LastNoteOf(platform), FirstNoteOf(*next)};
}

}  // namespace rr
