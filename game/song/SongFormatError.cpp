/*
 * Formats the whole message for what() once, place and field included, and keeps reason, line and
 * column for the accessors.
 */
#include "game/song/SongFormatError.h"

#include <fmt/format.h>

namespace rr {

SongFormatError::SongFormatError(const std::string& reason, int line, int column, const std::string& field)
    : std::runtime_error(fmt::format("{} (line {}, column {}, {})", reason, line, column, field)),
      reason_(reason),
      line_(line),
      column_(column) {}

}  // namespace rr
