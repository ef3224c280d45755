#pragma once
// JsonNesting: a guard for JSON that comes from outside (player records, preference files, assets,
// anything a tool reads). A document nested thousands of levels deep parses into a tree whose
// printing and walking recurse that deep and grow with the square of the depth when indented, so
// such a document is refused before it is parsed.
// Does not: parse or validate the JSON; text that is not JSON is left for the parser to refuse.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Deeper than any file the game writes or ships (those stay under 20 levels).
inline constexpr int kMaxJsonNesting = 64;

/// Empty when no object or list in `text` is nested more than `maxDepth` levels deep, else the
/// problem as "nested more than 64 levels deep (at byte 812)". Brackets inside strings are ignored.
std::optional<std::string> JsonNestingProblem(std::string_view text, int maxDepth = kMaxJsonNesting);

}  // namespace engine
