/*
 * Links the notes by pointers into the list's own vector and rebuilds those pointers on copying.
 */
#include "game/song/NoteList.h"

#include <cstdint>
#include <utility>

namespace rr {

// Links are worked out once, here; changing linkWithTheNext afterwards does not update
// previousNote.
NoteList::NoteList(std::vector<NoteData> notes) : notes_(std::move(notes)) {
    NoteData* previous = nullptr;
    for (NoteData& note : notes_) {
        note.previousNote = previous && previous->linkWithTheNext ? previous : nullptr;
        // Clears any link the caller left, which matters for the last note, as no later pass sets
        // it.
        note.nextNote = nullptr;
        if (previous) previous->nextNote = &note;
        previous = &note;
    }
}

// Copying the vector alone would leave the links pointing into the other list.
NoteList::NoteList(const NoteList& other) : notes_(other.notes_) { CopyLinksFrom(other); }

NoteList& NoteList::operator=(const NoteList& other) {
    if (this != &other) {
        notes_ = other.notes_;
        CopyLinksFrom(other);
    }
    return *this;
}

int NoteList::IndexOf(const NoteData* note) const {
    if (!note || notes_.empty()) return -1;
    // Compare addresses as integers: pointer comparison across arrays is not defined.
    const auto first = reinterpret_cast<std::uintptr_t>(notes_.data());
    const auto at = reinterpret_cast<std::uintptr_t>(note);
    // The subtraction is unsigned and would wrap for a lower address.
    if (at < first) return -1;
    const std::uintptr_t offset = at - first;
    // A remainder means the address lies inside a note, not at its start.
    if (offset % sizeof(NoteData) != 0 || offset / sizeof(NoteData) >= notes_.size()) return -1;
    return static_cast<int>(offset / sizeof(NoteData));
}

void NoteList::CopyLinksFrom(const NoteList& other) {
    // Turns a link into its index in the other list, then into the address at that index here;
    // null gives -1 and stays null.
    auto remap = [&](const NoteData* link) -> NoteData* {
        const int index = other.IndexOf(link);
        return index < 0 ? nullptr : &notes_[static_cast<std::size_t>(index)];
    };
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        notes_[i].previousNote = remap(other.notes_[i].previousNote);
        notes_[i].nextNote = remap(other.notes_[i].nextNote);
    }
}

}  // namespace rr
