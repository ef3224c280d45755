#pragma once
// Frames saved as PNG files and read back (screenshots, tests and tools), through the engine's one
// PNG codec (engine/io/Png.h). Writing goes through engine/io/AtomicFile.h, so a crash never
// leaves half a picture under the target's name.

#include "engine/render/RenderBackend.h"

#include <filesystem>
#include <string>

namespace engine {

/// Writes `pixels` (RGBA, rows from the top) as a PNG file. Returns an empty text on success,
/// otherwise what failed; on failure an old file of that name is left as it was.
std::string WritePng(const std::filesystem::path& path, const FramePixels& pixels);

/// Reads a PNG file into `out` as RGBA rows from the top. Returns an empty text on success,
/// otherwise what failed (`out` is then left empty).
std::string ReadPng(const std::filesystem::path& path, FramePixels& out);

}  // namespace engine
