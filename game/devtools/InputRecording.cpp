/*
 * Writes a run's raw input to a text file, one line a frame, and plays such a file back.
 * InputRecorder sits in front of another source: it lets that one fill the frame, then writes down
 * the result. InputReplay reads and checks the whole file when it is made, so a bad line stops the
 * run at the start with its line number and Poll has nothing left to check. The field order in
 * InputRecorder::Poll and InputReplay::Parse must stay the same; a change to it needs a new
 * header.
 */
#include "game/devtools/InputRecording.h"

#include "engine/io/FileBytes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace rr {

namespace {

// Both the first line written and the test for whether a line has wheel columns.
constexpr const char* kHeader = "rr-input 2";
constexpr const char* kHeaderWithoutWheel = "rr-input 1";  // older recordings: no wheel column

// A point a screen could report: finite, and not absurdly far off the screen.
bool SoundPosition(glm::vec2 p) {
    // Infinities and NaN are tested apart from the range, so that only plain numbers reach the
    // comparison.
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= InputReplay::kMaxOffset &&
           std::abs(p.y) <= InputReplay::kMaxOffset;
}

}  // namespace

// An existing file is emptied. Binary mode keeps line ends as a bare '\n' on every platform; a
// '\r' before it would make the header comparison in Parse fail.
InputRecorder::InputRecorder(std::shared_ptr<engine::InputSource> inner, const std::filesystem::path& file)
    : inner_(std::move(inner)), file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) throw InputFileError(file.string() + ": cannot write the input recording there");
    out_ << kHeader << '\n';
}

// Without an inner source the frame is recorded just as the caller handed it in.
void InputRecorder::Poll(engine::RawInput& raw) {
    if (inner_) inner_->Poll(raw);
    std::string line = fmt::format("{}", raw.fingers.size());
    // "{}" prints the shortest text that reads back as the same float, so positions lose nothing
    // on the way through the file.
    for (const auto& f : raw.fingers) line += fmt::format(" {} {} {} {}", f.id, f.position.x, f.position.y, f.canceled ? 1 : 0);
    line += fmt::format(" {} {} {} {} {} {} {}\n", raw.mouseHeld ? 1 : 0, raw.mousePosition.x, raw.mousePosition.y,
                        raw.screenSize.x, raw.screenSize.y, raw.wheel.x, raw.wheel.y);
    out_ << line;
    ++frames_;
}

void InputRecorder::Flush() {
    out_.flush();
    // A stream stays failed after a bad write, so this also reports one that happened in an
    // earlier Poll, which does not test for it.
    if (!out_) throw InputFileError(file_.string() + ": writing the input recording failed");
}

InputReplay::InputReplay(const std::filesystem::path& file) {
    std::string text;
    try {
        text = engine::ReadFileBytes(file, kMaxFileBytes);
    } catch (const engine::FileReadError& e) {
        throw InputFileError(file.string() + ": no input recording there: " + e.what());
    }
    std::istringstream in(text);
    Parse(in, file.string());
}

InputReplay InputReplay::FromText(const std::string& text, const std::string& source) {
    InputReplay replay;
    std::istringstream in(text);
    replay.Parse(in, source);
    return replay;
}

// Reads a header and then one frame a line. In version 2, "1 0 100 200 0 0 5 6 1080 1920 0 1" is
// one finger with id 0 at (100, 200), not canceled; the mouse not held at (5, 6); a 1080 x 1920
// screen; and a wheel of (0, 1).
void InputReplay::Parse(std::istream& in, const std::string& source) {
    std::string line;
    if (!std::getline(in, line) || (line != kHeader && line != kHeaderWithoutWheel))
        throw InputFileError(source + ":1: not an input recording (the first line must be \"" + kHeader + "\")");
    const bool wheel = line == kHeader;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        // Empty lines make no frame but are counted, so the number in an error matches the file.
        if (line.empty()) continue;
        // Always throws, so the code after each check can rely on what was checked.
        const auto fail = [&](const char* what) {
            throw InputFileError(fmt::format("{}:{}: {}", source, number, what));
        };
        std::istringstream fields(line);
        engine::RawInput frame;
        long fingers = -1;
        // Tested before the loop, so a wild count cannot drive it.
        if (!(fields >> fingers) || fingers < 0 || fingers > 10) fail("the finger count must be 0 to 10");
        for (long i = 0; i < fingers; ++i) {
            engine::RawInput::Finger f;
            int canceled = 0;
            if (!(fields >> f.id >> f.position.x >> f.position.y >> canceled) || (canceled != 0 && canceled != 1))
                fail("a finger needs an id, x, y and a canceled flag of 0 or 1");
            if (!SoundPosition(f.position)) fail("a finger's position must be a finite number of pixels near the screen");
            // Ids tell the fingers of one frame apart, so each may appear once; the same id in the
            // next frame is fine.
            if (std::any_of(frame.fingers.begin(), frame.fingers.end(), [&](const auto& other) { return other.id == f.id; }))
                fail("two fingers have the same id");
            f.canceled = canceled == 1;
            frame.fingers.push_back(f);
        }
        int held = 0;
        if (!(fields >> held >> frame.mousePosition.x >> frame.mousePosition.y >> frame.screenSize.x >>
              frame.screenSize.y) ||
            (held != 0 && held != 1))
            fail("the mouse needs a held flag of 0 or 1, x and y, then the screen width and height");
        if (!SoundPosition(frame.mousePosition)) fail("the mouse position must be a finite number of pixels near the screen");
        if (frame.screenSize.x <= 0 || frame.screenSize.y <= 0 || frame.screenSize.x > kMaxScreenSide ||
            frame.screenSize.y > kMaxScreenSide)
            fail("the screen width and height must be 1 to 16384 pixels");
        frame.mouseHeld = held == 1;
        // An older recording skips this and keeps the wheel values of a new RawInput.
        if (wheel) {
            if (!(fields >> frame.wheel.x >> frame.wheel.y)) fail("the wheel needs x and y notches after the screen size");
            if (!std::isfinite(frame.wheel.x) || !std::isfinite(frame.wheel.y) ||
                std::abs(frame.wheel.x) > InputReplay::kMaxWheel || std::abs(frame.wheel.y) > InputReplay::kMaxWheel)
                fail("the wheel's notches must be finite and at most 1000 either way");
        }
        std::string extra;
        // Catches a line with too many fields, such as wheel columns under the older header.
        if (fields >> extra) fail("there is more on the line than one frame");
        frames_.push_back(std::move(frame));
    }
}

void InputReplay::Poll(engine::RawInput& raw) {
    // One recorded frame for each call. After the last one raw is left as the caller passed it.
    if (next_ < frames_.size()) raw = frames_[next_++];
}

}  // namespace rr
