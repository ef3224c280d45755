/*
 * Converts a star's place between share and index; the index, once set, wins: 0.5 of 101 notes
 * gives index 50.
 */
#include "game/gameplay/MusicStarPosition.h"

namespace rr {

void MusicStarPosition::ComputeNoteIndexIfNeeded(int noteCount) {
    const int last = noteCount - 1;
    if (noteIndex == -1) {
        noteIndex = static_cast<std::int32_t>(percent * static_cast<float>(last));  // truncates toward 0
    } else {
        percent = last == 0 ? 0.0f : static_cast<float>(noteIndex) / static_cast<float>(last);
    }
}

}  // namespace rr
