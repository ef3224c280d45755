#pragma once
// One note of a content chart, as the content library generates it from a content file. Not the
// gameplay note record (rr::NoteData in game/song): this one is the library's own, in its own
// namespace, and says only when a key is struck, how long it is held and on which lane.

#include "game/content/NoteDataType.h"

#include <cstdint>

namespace Veltrano::Data {

struct NoteData {
    float timeAppear = 0.0f;       ///< seconds from the start of the song to the key's note-on
    std::int32_t nodeID = 0;       ///< the MIDI key, 0-127
    float duration = 0.0f;         ///< seconds the key is held; 0 for a short note
    std::int32_t stringIndex = 0;  ///< the lane: key modulo 12
    std::int32_t noteOrder = 0;    ///< index of the note in the generated list
    NoteDataType type = NoteDataType::Single;  ///< Multi when duration > 0
    bool isSlash = false;          ///< never set by the generator
    bool isShake = false;          ///< never set by the generator
};

}  // namespace Veltrano::Data
