// The player data's loading step: catalogues, the record, the playable songs, free songs made
// owned, the current song and character; and what it writes before a flush.

#include "engine/prefs/PreferenceStore.h"
#include "game/data/BuiltInOrRemoteJson.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerPrefsStorage.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

constexpr const char* kSongs = R"([
    {"songID": 1, "title": "Morning Reel", "assetbundlePath": "songs/songsettings", "assetName": "MorningReel"},
    {"songID": 2, "title": "Harbor Lights", "assetName": "HarborLights", "pricingModel": 0},
    {"songID": 3, "title": "Night Market", "assetName": "NightMarket", "pricingModel": 1},
    {"songID": 4, "title": "Clockwork Run", "assetName": "ClockworkRun", "pricingModel": 2, "price": 60}
])";
constexpr const char* kCharacters = R"([
    {"characterID": 0, "prefabName": "RunnerPip", "characterName": "Pip"},
    {"characterID": 1, "prefabName": "RunnerJuno", "characterName": "Juno", "pricingModel": 2, "price": 100}
])";

class PlayerDataTest : public test::DataFixture {
protected:
    PlayerDataTest() {
        LoadGameSettings();
        AddJsonFile("SongListJson", kSongs);
        AddJsonFile("CharListJson", kCharacters);
        auto setting = std::make_shared<MapSetting>();
        setting->name = "MorningReel";
        Service<MapSettingDatabase>().database["MorningReel"] = setting;
    }

    PlayerData& data() { return Service<PlayerData>(); }
    /// Runs the loading step; whether it called back with the player data.
    bool Load() {
        bool completed = false;
        data().DoStuff([&](IDependency& d) { completed = &d == &data(); });
        return completed;
    }
    std::vector<int> SongIds() {
        std::vector<int> ids;
        for (const auto& s : data().listSongPlayData) ids.push_back(s->songContent->songID);
        return ids;
    }
    /// Writes the record as a flush would, and clears what was logged and reported so far.
    void SaveAndForget() {
        Service<PlayerPrefsStorage>().SaveIfNeeded();
        Service<AnalyticService>().localAnalytics()->Clear();
        log_.clear();
    }
};

TEST_F(PlayerDataTest, FirstStartMakesFreeSongsOwnedAndTheFirstSongCurrent) {
    ASSERT_TRUE(Load());
    const PlayerRecord& record = data().playerRecord;
    EXPECT_EQ(record.gemCount, 100);
    EXPECT_EQ(record.currentSongID, 1);
    EXPECT_EQ(data().currentSongPlayData->songContent->title, "Morning Reel");
    EXPECT_EQ(SongIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(record.songRecords.size(), 4u);
    EXPECT_EQ(record.songRecords.at(3).songID, 3);
    EXPECT_EQ(data().currentSongRecord(), &data().playerRecord.songRecords.at(1));
    ASSERT_TRUE(data().listSongPlayData[0]->songSetting);
    EXPECT_EQ(data().listSongPlayData[0]->songSetting->name, "MorningReel");
    EXPECT_FALSE(data().listSongPlayData[1]->songSetting);  // no map setting of that name
    EXPECT_EQ(record.purchasedContents.size(), 2u);
    EXPECT_EQ(record.purchasedContents.count("Song-1") + record.purchasedContents.count("Song-2"), 2u);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"earn_virtual_currency", "unlock_song", "unlock_song_1",
                                                      "unlock_song", "unlock_song_2"}));
    EXPECT_EQ(test::ParamTexts(Events("unlock_song")[1])[1], (std::pair<std::string, std::string>{"item_name", "Harbor Lights"}));
    ASSERT_TRUE(data().currentCharacter);
    EXPECT_EQ(data().currentCharacter->characterName, "Pip");
    EXPECT_EQ(data().listCharacterContent.size(), 2u);
    EXPECT_EQ(log_.count("Load Song List JSON default: [\n"), 1);
    EXPECT_EQ(log_.count("Load Char List JSON default: "), 1);
    EXPECT_EQ(log_.count("Loading Song Data at: songs/songsettings - MorningReel"), 1);
    EXPECT_EQ(log_.count("Current Song = MorningReel"), 1);
    EXPECT_FALSE(Service<PlayerPrefsStorage>().HasKey("PlayerData"));  // not written before the flush
}

TEST_F(PlayerDataTest, ALaterLoadKeepsTheChoicesAndRewardsNothingAgain) {
    ASSERT_TRUE(Load());
    data().currentSongPlayData = data().listSongPlayData[2];
    data().currentCharacter = data().listCharacterContent[1];
    data().playerRecord.songRecords.at(3).achievedScore = 880;
    SaveAndForget();

    ASSERT_TRUE(Load());
    EXPECT_EQ(data().playerRecord.currentSongID, 3);
    EXPECT_EQ(data().currentSongPlayData->songContent->songID, 3);
    EXPECT_EQ(data().currentCharacter->characterID, 1);
    EXPECT_EQ(data().currentSongRecord()->achievedScore, 880);
    EXPECT_EQ(data().playerRecord.gemCount, 100);
    EXPECT_TRUE(EventNames().empty());  // no new-user gems, the free songs are owned already
}

TEST_F(PlayerDataTest, CatalogueChangesBetweenRuns) {
    ASSERT_TRUE(Load());
    data().currentSongPlayData = data().listSongPlayData[3];
    SaveAndForget();
    // Song 4, the current one, leaves the catalogue; songs 5 and 6 arrive; character 0 is gone.
    AddJsonFile("SongListJson", R"([{"songID": 5, "assetName": "A"}, {"songID": 1, "assetName": "MorningReel"},
                                    {"songID": 6, "assetName": "B"}])");
    AddJsonFile("CharListJson", R"([{"characterID": 7}])");
    ASSERT_TRUE(Load());
    const PlayerRecord& record = data().playerRecord;
    EXPECT_EQ(record.songRecords.count(4), 1u);  // the removed song keeps its record
    EXPECT_EQ(record.songRecords.count(5) + record.songRecords.count(6), 2u);
    EXPECT_EQ(data().currentSongPlayData->songContent->songID, 5);  // song 4 is gone: the first song
    EXPECT_EQ(record.currentSongID, 5);
    // The new free songs become owned; the owned songs of the stored record count too.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"unlock_song", "unlock_song_3", "unlock_song", "unlock_song_4"}));
    ASSERT_TRUE(data().currentCharacter);  // character 0 is gone: the first character
    EXPECT_EQ(data().currentCharacter->characterID, 7);
}

// Two songs with one ID would share one ownership key: a remote list like that is set aside for the
// shipped one, and a shipped one stops the loading, naming the file and both entries.
TEST_F(PlayerDataTest, TwoSongsWithOneIdAreRefused) {
    constexpr const char* kTwice = R"([{"songID": 1, "assetName": "First"}, {"songID": 1, "assetName": "Second"}])";
    SetRemote("song_list", kTwice);
    ASSERT_TRUE(Load());
    EXPECT_EQ(SongIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(log_.count("entry 1 has the content ID \"Song-1\" of entry 0"), 1);

    SetRemote("song_list", "");
    AddJsonFile("SongListJson", kTwice);
    try {
        Load();
        ADD_FAILURE() << "a shipped song list with one ID twice was read";
    } catch (const BuiltInJsonError& e) {
        EXPECT_NE(std::string(e.what()).find("The JSON file \"SongListJson\" cannot be read: "), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("The song list: entry 1 has the content ID \"Song-1\" of entry 0"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(PlayerDataTest, ACharacterNotInTheCatalogueGivesWayToTheFirstAndTheRecordIsRepaired) {
    PlayerRecord stored;
    stored.currentCharacterID = 9;
    PlayerRecord::SaveToPlayerPrefs(stored);
    ASSERT_TRUE(Load());
    ASSERT_TRUE(data().currentCharacter);
    EXPECT_EQ(data().currentCharacter->characterName, "Pip");
    EXPECT_EQ(data().playerRecord.currentCharacterID, 0);
    EXPECT_EQ(log_.count("current character 9 is not in the character list; the first character, 0, becomes current"), 1);
    SwitchScene();
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData"))).currentCharacterID, 0);
}

TEST_F(PlayerDataTest, BeforeItHasLoadedNothingIsWrittenOverTheStoredRecord) {
    PlayerRecord stored;
    stored.gemCount = 777;
    PlayerRecord::SaveToPlayerPrefs(stored);
    data();  // made, not loaded: the loading never got this far
    SwitchScene();
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData"))).gemCount, 777);
}

TEST_F(PlayerDataTest, EveryFlushWritesTheLatestRecord) {
    ASSERT_TRUE(Load());
    data().playerRecord.AddGem(5.0f, "home_free_gem");
    SwitchScene();
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData"))).gemCount, 105);
}

TEST_F(PlayerDataTest, ShippedCataloguesThatCannotBeReadStopTheStep) {
    for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{
             {"SongListJson", "[{\"songID\": 1,"}, {"SongListJson", "[]"}, {"SongListJson", "{}"}, {"CharListJson", "[1]"},
             {"CharListJson", "[]"}}) {
        AddJsonFile("SongListJson", kSongs);
        AddJsonFile("CharListJson", kCharacters);
        AddJsonFile(file, text);
        EXPECT_ANY_THROW(Load()) << file << ": " << text;
    }
    Service<JsonFileDatabase>().database.erase("SongListJson");
    try {
        Load();
        FAIL() << "loaded without a song list";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "The JSON file \"SongListJson\" is not in the JSON file database");
    }
}

}  // namespace
}  // namespace rr
