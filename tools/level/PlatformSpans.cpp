/*
 * Walks the notes once and cuts them into consecutive spans, so each note lands in exactly one; an
 * empty list gives none.
 */
#include "tools/level/PlatformSpans.h"

namespace rr::level {

std::vector<PlatformSpan> SplitIntoPlatforms(std::span<const NoteData> notes) {
    std::vector<PlatformSpan> spans;
    std::size_t i = 0;
    while (i < notes.size()) {
        PlatformSpan span{i, i};
        while (notes[span.last].linkWithTheNext && span.last + 1 < notes.size()) ++span.last;
        spans.push_back(span);
        i = span.last + 1;
    }
    return spans;
}

}  // namespace rr::level
