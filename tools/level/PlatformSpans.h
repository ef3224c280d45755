#pragma once
// The platforms a note list makes: each platform covers one note, or a chain of notes that link on
// to the next, exactly as the track builder groups them.

#include "game/song/NoteData.h"

#include <cstddef>
#include <span>
#include <vector>

namespace rr::level {

/// Notes `first` to `last` (inclusive) make one platform.
struct PlatformSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

/// In note order. A link on the last note leads nowhere and is ignored.
std::vector<PlatformSpan> SplitIntoPlatforms(std::span<const NoteData> notes);

}  // namespace rr::level
