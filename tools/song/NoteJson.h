#pragma once
// Notes as JSON for people and scripts: every field of every note in the record's order, the
// platform type as its number, the links as note indices (null for none).

#include "game/song/NoteList.h"
#include "tools/JsonStream.h"

#include <nlohmann/json.hpp>

namespace rr::tool {

nlohmann::ordered_json NoteToJson(const NoteData& note, const NoteList& list);
/// {"noteCount": n, "notes": [...]}, note by note.
void WriteNotesJson(const NoteList& notes, JsonStream& json);

/// The value a float prints as (0.1f → 0.1, not 0.10000000149011612).
double ShortestDouble(float value);

}  // namespace rr::tool
