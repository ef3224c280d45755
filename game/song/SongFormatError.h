#pragma once
// The error a malformed song text raises. The message says what is wrong and where, so that a
// content author can find it: `Wrong Platform Type: "b" (line 3, column 9, platformType)`.
// Lines count from 1 with the header as line 1; columns count from 0 as in the format's table.

#include <stdexcept>
#include <string>

namespace rr {

class SongFormatError : public std::runtime_error {
public:
    SongFormatError(const std::string& reason, int line, int column, const std::string& field);

    /// What is wrong, without the place ("Wrong Platform Type").
    const std::string& reason() const { return reason_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string reason_;
    int line_;
    int column_;
};

}  // namespace rr
