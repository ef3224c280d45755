#pragma once
// The notes a jump is computed from: the platform a trigger volume belongs to, its first and last
// notes. Shared by the runner's force and death components.

#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"

namespace engine {
class BoxCollider;
}

namespace rr {

struct NoteData;

/// The platform among the volume's parents, or null.
IMapPlatform* PlatformOf(const engine::BoxCollider& volume);
/// The note of the platform's first / last music note; null when it has none.
const NoteData* FirstNoteOf(const IMapPlatform& platform);
const NoteData* LastNoteOf(const IMapPlatform& platform);

/// A take-off from the end of `platform` toward its next platform: the last note left and the
/// first note to reach. Empty (no next platform, or a platform without notes) when there is no jump.
struct Jump {
    const NoteData* from = nullptr;
    const NoteData* to = nullptr;
    explicit operator bool() const { return from && to; }
};
Jump JumpFrom(const IMapPlatform& platform);

}  // namespace rr
