#pragma once
// Reads an arrangement source (songs/<Name>/<Name>.arr; the format is described in
// songs/README.md) into a checked Arrangement. Any fault throws ArrangeError with the file, the
// line and what is wrong; nothing is half-read.

#include "tools/arrange/Arrangement.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rr::arrange {

/// `file` names the source in error messages.
Arrangement ParseArrangement(std::string_view text, const std::string& file);
/// Reads and parses the file; a missing or unreadable file is an ArrangeError too.
Arrangement LoadArrangement(const std::filesystem::path& path);

}  // namespace rr::arrange
