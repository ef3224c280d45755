// Any text given to the song reader either reads or raises SongFormatError; nothing else. What
// reads has its notes linked in order and its trigger zones within the reader's range.

#include "game/song/SongFormatError.h"
#include "game/song/TextSongDataReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const rr::NoteList notes = rr::TextSongDataReader().Read(text);
        // The links must stay inside the list.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const int next = notes.IndexOf(notes[i].nextNote);
            const int previous = notes.IndexOf(notes[i].previousNote);
            if ((notes[i].nextNote && next != static_cast<int>(i) + 1) ||
                (notes[i].previousNote && previous != static_cast<int>(i) - 1))
                std::abort();
            // The trigger zones are never negative nor longer than the reader allows.
            for (const float zone : {notes[i].beforeNoteDuration, notes[i].beforeWallDuration, notes[i].beforeLandingDuration})
                if (!(zone >= 0.0f && zone <= rr::TextSongDataReader::kMaxZoneSeconds)) std::abort();
        }
    } catch (const rr::SongFormatError&) {
    }
    return 0;
}
