/*
 * Forms the text "file:line: reason" for an arrangement error, leaving out the line when it is 0
 * or less, and keeps the three pieces beside it.
 */
#include "tools/arrange/ArrangeError.h"

namespace rr::arrange {
namespace {

std::string Place(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

ArrangeError::ArrangeError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(Place(file, line) + ": " + reason), file_(file), line_(line), reason_(reason) {}

}  // namespace rr::arrange
