#pragma once
// A content chart (one difficulty's notes, as the content library generates them) as JSON and
// back:
//   {"difficulty":"Easy","notes":[{"timeAppear":1.0,"nodeID":72,"duration":0.0,"stringIndex":0,
//     "noteOrder":0,"type":0,"isSlash":false,"isShake":false}, ...]}
// Members in that order; floats as their shortest text (0.1f prints as 0.1); the note kind as its
// number. Reading wants every member, so a chart with a typo fails instead of playing wrongly.

#include "game/content/Difficulty.h"
#include "game/content/NoteData.h"
#include "tools/JsonStream.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace rr::level {

struct ContentChart {
    Veltrano::Data::Difficulty difficulty = Veltrano::Data::Difficulty::Easy;
    std::vector<Veltrano::Data::NoteData> notes;  ///< in the library's order (by release time)
};

/// A chart text that is not JSON or lacks a member; the message says where ("notes[3].duration: ...").
class ContentNotesJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::ordered_json ContentNotesToJson(const ContentChart& chart);
/// The same document, note by note (for charts of any length).
void WriteContentNotesJson(const ContentChart& chart, tool::JsonStream& json);
/// Refuses text nested deeper than any chart (engine::kMaxJsonNesting) before parsing it.
ContentChart ContentNotesFromJson(std::string_view text);

}  // namespace rr::level
