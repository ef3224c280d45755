#pragma once
// SystemFonts: the TrueType files the game draws its text with, found through fontconfig: DejaVu
// Sans (Bold and Book) when the system has it, wherever its fonts live, else the system's own sans
// serif face of that weight; the well-known Debian path when fontconfig finds nothing at all.
// Does not: read the files (Font does), or cache an answer (the renderer asks once).

#include <filesystem>

namespace engine {

/// The bold or book face's file; the Debian path of DejaVu Sans when fontconfig has no answer.
std::filesystem::path SystemFontFile(bool bold);

}  // namespace engine
