#pragma once
// One difficulty's chart from a content file, the way the game's content library reads it: an
// encrypted file goes through NoteGeneration (decrypt, then generate); a plain MIDI file straight
// to the note generator.

#include "tools/level/ContentNotesJson.h"

#include <CLI/CLI.hpp>

#include <string>

namespace rr::tool {

/// ToolError naming the file for anything the library refuses (a wrong key or damaged file, a file
/// that is not MIDI, empty content).
level::ContentChart LoadContentChart(const std::string& path, Veltrano::Data::Difficulty difficulty, bool plain);

/// The check of a --difficulty option: one of the five names (a usage error otherwise).
inline const CLI::Validator kDifficultyNames = CLI::IsMember({"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"});

/// The difficulty of that name, or ToolError listing the names.
Veltrano::Data::Difficulty DifficultyArgument(const std::string& name);

}  // namespace rr::tool
