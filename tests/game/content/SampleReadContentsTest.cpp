// The content sample scene: it reads the sample file from the streaming-assets folder in the
// background, then logs the Easy notes as a table, or the error.

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "game/content/CryptoHelper.h"
#include "game/content/SampleReadContents.h"
#include "game/scenes/SampleReadContentsScene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MidiBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace rr {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using ::testing::Contains;
using ::testing::HasSubstr;

fs::path TempAssets(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("rr-sample-read-contents-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

engine::EngineConfig ConfigWithAssets(const fs::path& assets) {
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.streamingAssetsPath = assets;
    return config;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the scene until the sample is done; false if it never was.
bool RunScene(engine::Engine& engine) {
    scenes::RegisterSampleReadContentsScene();
    engine.scenes().LoadScene(scenes::kSampleReadContentsScene);
    for (int i = 0; i < 600 && !scenes::SampleReadContentsFinished(); ++i) {
        engine.mainThread().WaitForPending(std::chrono::milliseconds(20));
        engine.RunFrame();
    }
    return scenes::SampleReadContentsFinished();
}

TEST(SampleReadContentsTest, LogsTheEasyNotesOfTheSampleFileAsATable) {
    const fs::path assets = TempAssets("good");
    // Two Easy notes (keys 72 and 75) and one SuperEasy note, which the table leaves out.
    const auto midi = test::MidiFile(
        {test::MidiTrack().NoteOn(480, 72).NoteOff(60, 72).NoteOn(0, 60).NoteOff(60, 60).NoteOn(360, 75).NoteOff(480,
                                                                                                                 75)});
    WriteBytes(assets / SampleReadContents::kFileName, Veltrano::CryptoHelper::EnCryptContentFile(midi));
    engine::LogCapture log;
    engine::Engine engine(ConfigWithAssets(assets));
    ASSERT_TRUE(RunScene(engine));
    const auto infos = log.texts(LogLevel::Info);
    const auto warnings = log.texts(LogLevel::Warning);
    EXPECT_THAT(infos, Contains("Load Content In:" + (assets / SampleReadContents::kFileName).string()));
    EXPECT_THAT(infos, Contains("Loading Content for difficult: Easy"));
    EXPECT_THAT(warnings,
                Contains("Size Of File:" + std::to_string(Veltrano::CryptoHelper::EnCryptContentFile(midi).size())));
    EXPECT_THAT(warnings, Contains("Here is the result of Content Tool"));
    // 480 ticks at 120 BPM = 0.5 s; the second note starts at 960 ticks = 1 s and is held 0.5 s.
    EXPECT_THAT(warnings, Contains("ID\tIndex\t TimeAppear:\n0\t0\t0.5\n1\t3\t1"));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_FALSE(scenes::SampleReadContentsFailed());
    fs::remove_all(assets);
}

TEST(SampleReadContentsTest, AMissingOrDamagedFileIsLoggedAsAnError) {
    for (const bool present : {false, true}) {
        const fs::path assets = TempAssets(present ? "damaged" : "missing");
        if (present) WriteBytes(assets / SampleReadContents::kFileName, std::vector<std::uint8_t>(32, 7));
        engine::LogCapture log;
        engine::Engine engine(ConfigWithAssets(assets));
        ASSERT_TRUE(RunScene(engine));
        const auto errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << present;
        EXPECT_THAT(errors[0], HasSubstr("Error:"));
        EXPECT_THAT(errors[0], HasSubstr(present ? "padding" : "Ostrel_Kestrelon.bin"));
        EXPECT_TRUE(scenes::SampleReadContentsFailed()) << present;  // the program exits 1 on it
        fs::remove_all(assets);
    }
}

TEST(SampleReadContentsTest, LoadFileGivesTheBytesOnlyForAnExistingFile) {
    const fs::path assets = TempAssets("loadfile");
    WriteBytes(assets / "a.bin", {1, 2, 3});
    EXPECT_EQ(SampleReadContents::LoadFile((assets / "a.bin").string()), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(SampleReadContents::LoadFile((assets / "b.bin").string()));
    EXPECT_FALSE(SampleReadContents::LoadFile(""));
    EXPECT_FALSE(SampleReadContents::LoadFile(assets.string()));  // a folder is not a file
    fs::remove_all(assets);
}

}  // namespace
}  // namespace rr
