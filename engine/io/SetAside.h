#pragma once
// Moving an unreadable file out of the way, so that nothing ever writes over it: the file goes to
// "<file>.unreadable-<UTC time>" (with "-2", "-3", ... when that name is taken) beside it, kept
// for whoever wants to look at it. Used by the stores that start afresh when their file is damaged.
// Does not: delete, copy or read the file.

#include <filesystem>
#include <string>

namespace engine {

/// Renames `file` aside. Empty on success, with `movedTo` set; otherwise why it failed ("cannot
/// rename it to ...: reason"), and the file is where it was.
std::string SetAsideUnreadable(const std::filesystem::path& file, std::filesystem::path& movedTo);

}  // namespace engine
