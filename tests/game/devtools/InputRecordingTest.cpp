// Recorded input: what the recorder writes plays back frame for frame, and a replay file that no
// screen could have made is refused with its line, before any of it is played.

#include "game/devtools/InputRecording.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

// Gives a fixed list of frames, one per poll.
class Frames final : public engine::InputSource {
public:
    explicit Frames(std::vector<engine::RawInput> frames) : frames_(std::move(frames)) {}
    // Overwrites all of `raw`, so nothing carries over from the poll before. Polling past the last
    // frame throws from at() instead of reading outside the list.
    void Poll(engine::RawInput& raw) override { raw = frames_.at(next_++); }

private:
    std::vector<engine::RawInput> frames_;
    std::size_t next_ = 0;
};

TEST(InputRecordingTest, ARecordingPlaysBackFrameForFrame) {
    test::TempFolder folder("input-recording");
    engine::RawInput down;
    down.fingers.push_back({3, {270.25f, 801.125f}, false});
    down.screenSize = {1080, 1920};
    // Starts as a copy, so finger 3 and the screen size carry on from the frame before, as in a
    // real drag.
    engine::RawInput drag = down;
    // One third has no exact decimal form: six digits, 0.333333, would read back as a different
    // float and fail the exact comparison below.
    drag.fingers[0].position.x = 1.0f / 3.0f;  // written so that it reads back exactly
    drag.mouseHeld = true;
    drag.mousePosition = {-12.5f, 2000.0f};  // a drag may leave the window
    engine::RawInput wheel;
    wheel.mousePosition = {500.0f, 700.0f};
    wheel.wheel = {-0.1f, 2.5f};  // a touchpad turns by parts of a notch
    // The empty frames at both ends check that a frame without input is recorded too; dropping one
    // would shift all later input by a frame.
    const std::vector<engine::RawInput> frames = {engine::RawInput{}, down, drag, wheel, engine::RawInput{}};
    {
        // The recorder lives in its own block, so it is flushed and gone before the replay opens
        // the same file.
        InputRecorder recorder(std::make_shared<Frames>(frames), folder.path() / "run.txt");
        engine::RawInput raw;
        for (std::size_t i = 0; i < frames.size(); ++i) recorder.Poll(raw);
        recorder.Flush();
    }
    InputReplay replay(folder.path() / "run.txt");
    ASSERT_EQ(replay.frameCount(), frames.size());
    for (const engine::RawInput& want : frames) {
        // A fresh object for each frame, so a field the replay failed to set cannot pass with the
        // value from the frame before.
        engine::RawInput got;
        replay.Poll(got);
        ASSERT_EQ(got.fingers.size(), want.fingers.size());
        for (std::size_t f = 0; f < want.fingers.size(); ++f) {
            EXPECT_EQ(got.fingers[f].id, want.fingers[f].id);
            EXPECT_EQ(got.fingers[f].position, want.fingers[f].position);
        }
        EXPECT_EQ(got.mouseHeld, want.mouseHeld);
        EXPECT_EQ(got.mousePosition, want.mousePosition);
        EXPECT_EQ(got.screenSize, want.screenSize);
        EXPECT_EQ(got.wheel, want.wheel);
    }
    EXPECT_TRUE(replay.finished());
}

TEST(InputRecordingTest, FramesNoScreenGivesAreRefusedWithTheirLine) {
    // A version 1 line holds the finger count, then id, x, y and a flag for each finger, then the
    // mouse's held flag, x and y, and last the screen's width and height. So "1 7 -3e7 10 0 0 0 0
    // 540 960" is finger 7 at x -3e7, a mouse at 0, 0 that is not held, and a 540 by 960 screen.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"0 0 nan 5 540 960", "the mouse needs"},
        {"0 0 inf 5 540 960", "the mouse needs"},
        {"0 0 1e39 5 540 960", "the mouse needs"},  // beyond a float
        {"0 0 2000000 5 540 960", "the mouse position must be a finite number of pixels near the screen"},
        {"1 7 -3e7 10 0 0 0 0 540 960", "a finger's position must be"},
        {"1 7 nan 10 0 0 0 0 540 960", "a finger needs"},
        {"2 7 1 1 0 7 2 2 0 0 0 0 540 960", "two fingers have the same id"},
        {"11 0 0 0 0 0 0 0 540 960", "the finger count must be 0 to 10"},
        {"0 0 0 0 0 960", "the screen width and height must be"},
        {"0 0 0 0 540 -960", "the screen width and height must be"},
        {"0 0 0 0 16385 960", "the screen width and height must be"},
        {"0 0 0 0 540 99999999999", "the mouse needs"},  // beyond an int
        {"0 2 0 0 540 960", "the mouse needs a held flag of 0 or 1"},
        {"0 0 0 0 540 960 1", "there is more on the line"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("rr-input 1\n0 0 0 0 540 960\n") + c.line + "\n";
        try {
            InputReplay::FromText(text, "run.txt");
            // Records the failure without leaving the loop, so the other cases are still tried.
            ADD_FAILURE() << "read: " << c.line;
        } catch (const InputFileError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("run.txt:3: ") + c.error), std::string::npos)
                << c.line << ": " << e.what();
        }
    }
    // The far edges of what is accepted.
    const InputReplay edges = InputReplay::FromText("rr-input 1\n1 -4 -1000000 1000000 1 0 0 0 16384 1\n", "edges");
    EXPECT_EQ(edges.frameCount(), 1u);
}

TEST(InputRecordingTest, TheWheelColumnsAreReadAndChecked) {
    // Version 2 adds the wheel's x and y at the end of the line. This frame has both at the limit
    // of 1000 notches, one in each direction.
    InputReplay replay = InputReplay::FromText("rr-input 2\n0 0 5 6 540 960 -1000 1000\n", "run.txt");
    engine::RawInput got;
    replay.Poll(got);
    EXPECT_EQ(got.wheel, glm::vec2(-1000.0f, 1000.0f));
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"0 0 5 6 540 960", "the wheel needs x and y"},  // written without the wheel
        {"0 0 5 6 540 960 1", "the wheel needs x and y"},
        {"0 0 5 6 540 960 nan 0", "the wheel needs x and y"},
        {"0 0 5 6 540 960 0 1000.5", "the wheel's notches must be finite and at most 1000"},
        {"0 0 5 6 540 960 0 0 0", "there is more on the line"},
    };
    for (const auto& c : cases) {
        try {
            InputReplay::FromText(std::string("rr-input 2\n") + c.line + "\n", "run.txt");
            ADD_FAILURE() << "read: " << c.line;
        } catch (const InputFileError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("run.txt:2: ") + c.error), std::string::npos)
                << c.line << ": " << e.what();
        }
    }
}

TEST(InputRecordingTest, AReplayThatIsNoFileOrEndlessIsRefused) {
    test::TempFolder folder("input-replay");
    // A folder, a missing file and a device that gives bytes without end. A constructor that tried
    // to read the device to its end would never return.
    for (const std::filesystem::path& path : {folder.path(), folder.path() / "missing.txt", std::filesystem::path("/dev/zero")}) {
        try {
            InputReplay replay(path);
            ADD_FAILURE() << "read " << path;
        } catch (const InputFileError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string() + ": no input recording there"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rr
