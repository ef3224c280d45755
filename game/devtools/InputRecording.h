#pragma once
// Recorded input: InputRecorder passes another input source through and writes what it gave each
// frame to a file; InputReplay reads such a file and gives the frames back in order, so a recorded
// run plays again exactly (with the same seed). After the last recorded frame the replay holds the
// last state (a finger still down stays down).
//
// The file is text: a first line "rr-input 2", then one line per frame:
//   <fingers> {<id> <x> <y> <canceled 0|1>} <mouse held 0|1> <mouse x> <mouse y> <width> <height>
//   <wheel x> <wheel y>
// Positions are screen pixels and the wheel is the frame's notches (RawInput::wheel), written so
// that they read back exactly. Files headed "rr-input 1" (from before the wheel) read without the
// wheel columns.
// A replay refuses what no screen gives: positions that are not finite or lie more than kMaxOffset
// pixels off the screen, two fingers with one id, a screen side outside 1 to kMaxScreenSide, wheel
// notches that are not finite or beyond kMaxWheel, a file over kMaxFileBytes.
// Does not: record the time of a frame (replays run on the same fixed frame clock, frame by frame).

#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr {

class InputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputRecorder final : public engine::InputSource {
public:
    /// Opens (replaces) `file`; throws InputFileError when it cannot be written.
    InputRecorder(std::shared_ptr<engine::InputSource> inner, const std::filesystem::path& file);
    void Poll(engine::RawInput& raw) override;
    /// Writes what is buffered; also done when the recorder goes.
    void Flush();
    std::uint64_t frames() const { return frames_; }

private:
    std::shared_ptr<engine::InputSource> inner_;
    std::filesystem::path file_;
    std::ofstream out_;
    std::uint64_t frames_ = 0;
};

class InputReplay final : public engine::InputSource {
public:
    static constexpr float kMaxOffset = 1e6f;                    ///< pixels from the screen's corner
    static constexpr int kMaxScreenSide = 16384;                 ///< pixels
    static constexpr float kMaxWheel = 1000.0f;                  ///< notches in one frame, either way
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  ///< hours of recorded frames

    /// Reads the whole file; throws InputFileError naming the file and line of what is wrong (or
    /// why the file cannot be read).
    explicit InputReplay(const std::filesystem::path& file);
    /// Frames from text, for tests; `source` names it in errors.
    static InputReplay FromText(const std::string& text, const std::string& source);
    void Poll(engine::RawInput& raw) override;
    std::size_t frameCount() const { return frames_.size(); }
    bool finished() const { return next_ >= frames_.size(); }

private:
    InputReplay() = default;
    void Parse(std::istream& in, const std::string& source);

    std::vector<engine::RawInput> frames_;
    std::size_t next_ = 0;
};

}  // namespace rr
