#pragma once
// NoteList: the notes of a song in file order, linked to each other.
// Links are pointers into the list's own storage: a copy re-points them into the copy, a move keeps
// them. The list cannot grow once made, so the links never dangle.

#include "game/song/NoteData.h"

#include <cstddef>
#include <vector>

namespace rr {

class NoteList {
public:
    NoteList() = default;
    /// Takes the notes and links them: a note's previousNote is the note before it when that one has
    /// linkWithTheNext; every note's nextNote is the one after it. Links already set are replaced.
    explicit NoteList(std::vector<NoteData> notes);

    NoteList(const NoteList& other);
    NoteList& operator=(const NoteList& other);
    NoteList(NoteList&&) noexcept = default;
    NoteList& operator=(NoteList&&) noexcept = default;

    std::size_t size() const { return notes_.size(); }
    bool empty() const { return notes_.empty(); }
    const NoteData& operator[](std::size_t i) const { return notes_[i]; }
    NoteData& operator[](std::size_t i) { return notes_[i]; }
    const NoteData& front() const { return notes_.front(); }
    const NoteData& back() const { return notes_.back(); }
    auto begin() const { return notes_.begin(); }
    auto end() const { return notes_.end(); }
    auto begin() { return notes_.begin(); }
    auto end() { return notes_.end(); }

    /// Index of a note of this list, -1 for null or a note of another list.
    int IndexOf(const NoteData* note) const;

private:
    void CopyLinksFrom(const NoteList& other);

    std::vector<NoteData> notes_;
};

}  // namespace rr
