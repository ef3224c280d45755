#pragma once
// Errors of reading a binary content file.
//
// MidiFormatError names one malformed part ("Invalid track!", "Invalid Var Int", a truncated
// track, ...). BinaryContentFile's constructor turns any of them into a BinaryContentError, whose
// what() is always "Midi Failed to Load!" and whose inner() is the cause; tools print both:
// "Midi Failed to Load!: Invalid track!".

#include <stdexcept>
#include <string>

namespace Veltrano {

class MidiFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryContentError : public std::runtime_error {
public:
    explicit BinaryContentError(std::string inner);

    /// The underlying error's text.
    const std::string& inner() const { return inner_; }
    /// "Midi Failed to Load!: <inner>".
    std::string fullMessage() const;

private:
    std::string inner_;
};

}  // namespace Veltrano
