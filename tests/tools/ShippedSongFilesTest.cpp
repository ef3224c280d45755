// What the build made of the game's songs: for every arrangement under songs/, the built
// streaming-assets folder holds its encrypted content file, its audio and its level, and the
// committed map setting names them. Reads the build's own output (tools_tests depends on it).

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/song/TextSongDataReader.h"
#include "tools/content/ContentChartLoader.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelLimits.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = RR_BUILT_ASSETS_DIR;
const fs::path kSongs = RR_SONGS_SOURCE_DIR;
const fs::path kSongArchive = kAssets / "AssetBundle/Android/songs/songsettings";

std::vector<std::string> SongNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kSongs))
        if (fs::exists(entry.path() / (entry.path().filename().string() + ".arr")))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ShippedSongFiles, EverySongHasItsContentAudioLevelAndMapSetting) {
    const auto names = SongNames();
    ASSERT_GE(names.size(), 5u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto setting = nlohmann::json::parse(ReadText(kSongArchive / (name + ".json")));
        EXPECT_EQ(setting["music"], name + "Music");
        EXPECT_EQ(setting["songData"], name + "Level");

        const auto chart = LoadContentChart((kAssets / "content" / (name + ".bin")).string(),
                                            Veltrano::Data::Difficulty::Easy, false);
        ASSERT_FALSE(chart.notes.empty());

        const NoteList level = TextSongDataReader().Read(ReadText(kSongArchive / (name + "Level.txt")));
        ASSERT_FALSE(level.empty());
        EXPECT_LE(level.size(), chart.notes.size());  // a level note per chart note, some merged
        EXPECT_TRUE(level::CheckLevel(std::span(&level[0], level.size()), level::LevelLimits()).ok());

        // Headers only: the clip decodes on first use, so this stays quick.
        std::ifstream in(kSongArchive / (name + "Music.ogg"), std::ios::binary);
        const auto music = engine::AudioClip::DecodeOnDemand(name, {std::istreambuf_iterator<char>(in), {}});
        EXPECT_GE(music->length(), 60.0f);
        EXPECT_LE(music->length(), 180.0f);
        EXPECT_GT(music->length(), level[level.size() - 1].time);  // the last note is heard
        EXPECT_EQ(music->channels(), 2);
    }
}

TEST(ShippedSongFiles, OneLevelAtLeastUsesLinksMovingPlatformsSlopesTwistsAndWalls) {
    std::vector<std::string> complete;
    for (const auto& name : SongNames()) {
        const NoteList level = TextSongDataReader().Read(ReadText(kSongArchive / (name + "Level.txt")));
        std::set<std::string> templates;
        bool links = false, walls = false;
        for (std::size_t i = 0; i < level.size(); ++i) {
            templates.insert(level[i].platformTemplateName);
            links = links || level[i].linkWithTheNext;
            walls = walls || level[i].noteTemplateName == "MusicNoteWithWall";
        }
        const bool slopes = templates.count("SlopeLeftPlatform") || templates.count("SlopeRightPlatform");
        if (links && walls && slopes && templates.count("MovingPlatform") && templates.count("TwistedPlatform"))
            complete.push_back(name);
    }
    EXPECT_FALSE(complete.empty());
}

TEST(ShippedSongFiles, TheContentSampleIsOneOfTheSongs) {
    const std::string sample = ReadText(kAssets / "Ostrel_Kestrelon.bin");
    ASSERT_FALSE(sample.empty());
    bool found = false;
    for (const auto& name : SongNames()) found = found || ReadText(kAssets / "content" / (name + ".bin")) == sample;
    EXPECT_TRUE(found);
}

TEST(ShippedSongFiles, TheShippedDataLoadsToTheEndWithEverySongPlayable) {
    const fs::path data = fs::temp_directory_path() / "rr-shipped-data-load";
    fs::remove_all(data);
    engine::LogCapture quiet;
    const ToolRun run = RunWith({"load", "--data-dir", data.string(), "--assets-dir", kAssets.string(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_TRUE(doc["completed"].get<bool>());
    EXPECT_EQ(doc["playerRecord"]["songRecords"].size(), SongNames().size());
    EXPECT_EQ(doc["playerRecord"]["gemCount"], 100);
    // Every song of the catalogue found its map setting: no loading error was logged.
    EXPECT_TRUE(quiet.texts(engine::LogLevel::Error).empty());
    fs::remove_all(data);
}

}  // namespace
}  // namespace rr::tool
