#pragma once
// The error a bad arrangement source raises: "songs/Waltz/Waltz.arr:12: bar 3 of 'flute' holds 3.5
// beats; a bar of 3/4 holds 3". Line 0 means the file as a whole.

#include <stdexcept>
#include <string>

namespace rr::arrange {

class ArrangeError : public std::runtime_error {
public:
    ArrangeError(const std::string& file, int line, const std::string& reason);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    /// What is wrong, without the place.
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string reason_;
};

}  // namespace rr::arrange
