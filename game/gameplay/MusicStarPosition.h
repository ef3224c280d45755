#pragma once
// MusicStarPosition: where in a song a star is earned, as a share of its notes and as the note index
// that share comes to.

#include <cstdint>

namespace rr {

struct MusicStarPosition {
    float percent = 0.0f;         ///< 0 to 1, a share of the song's notes
    std::int32_t noteIndex = -1;  ///< the note from which the star counts as earned; -1 until computed

    /// Fixes the note index the first time a song is loaded with this record (-1 → the integer part
    /// of percent × (noteCount − 1)); later loads keep the index and bring `percent` into line with
    /// it (0 when the song has one note). So the first song loaded decides for the whole run.
    void ComputeNoteIndexIfNeeded(int noteCount);
};

}  // namespace rr
