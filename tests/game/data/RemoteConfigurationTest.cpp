// Remote values over the shipped JSON files: the catalogues, the reward table and the settings.
// A remote value that cannot be read falls back to the shipped file with an error naming its key;
// a shipped file that cannot be read stops its step.

#include "game/data/GachaSystem.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/PlayerData.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Puts shipped and remote JSON with different values in front of the settings, gacha and
// player-data loaders, so that a loaded value shows which source it came from. The constructor
// registers the shipped files, a test lays remote values over them with SetRemote, and LoadAll
// runs the steps. The outcome is then read from the GameSetting instance, the two services and the
// captured log. Settings have to be loaded before the player data, because a new player's gems are
// taken from them.
class RemoteConfigurationTest : public test::DataFixture {
protected:
    RemoteConfigurationTest() {
        AddJsonFile("GameSettingJson", R"({"gemForNewUser": 40})");
        AddJsonFile("SongListJson", R"([{"songID": 1, "title": "Shipped", "assetName": "S"}])");
        AddJsonFile("CharListJson", R"([{"characterID": 0, "characterName": "ShippedHero"}])");
        AddJsonFile("GachaListJson", R"([{"gachaID": 1, "gemCount": 10, "ratio": 1}])");
    }

    /// Runs one loader's step; whether it called back.
    template <class Loader>
    bool Run() {
        // The flag is read as soon as DoStuff returns, so a step counts as completed only if it
        // calls back within that call; no frames are run here.
        bool completed = false;
        Service<Loader>().DoStuff([&](IDependency&) { completed = true; });
        return completed;
    }
    // The && keeps the order and stops at the first step that does not call back, so PlayerData
    // never runs without the settings.
    bool LoadAll() { return Run<GameSettingLoader>() && Run<GachaSystem>() && Run<PlayerData>(); }
};

TEST_F(RemoteConfigurationTest, ShippedFilesWhenNoRemoteValues) {
    SetRemote("game_setting", "");  // empty counts as absent
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(GameSetting::Instance()->gemForNewUser, 40);
    // The new player's balance is gemForNewUser, so 40 here shows that PlayerData used the
    // settings loaded two steps earlier.
    EXPECT_EQ(Service<PlayerData>().playerRecord.gemCount, 40);
    EXPECT_EQ(Service<PlayerData>().currentSongPlayData->songContent->title, "Shipped");
    // The log line repeats the file's text as it stands, so this string must match the
    // constructor's JSON down to the space after the colon.
    EXPECT_EQ(log_.count("Load GameSetting JSON default: {\"gemForNewUser\": 40}"), 1);
    EXPECT_EQ(log_.count("from Firebase"), 0);
}

TEST_F(RemoteConfigurationTest, RemoteValuesReplaceTheShippedFiles) {
    SetRemote("game_setting", R"({"gemForNewUser": 75, "requiredGemToRevive": 12})");
    SetRemote("song_list", R"([{"songID": 9, "title": "Remote", "assetName": "R"}])");
    SetRemote("char_list", R"([{"characterID": 0, "characterName": "RemoteHero"}])");
    SetRemote("gacha_config", R"([{"gachaID": 5, "gemCount": 99, "ratio": 1}])");
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(GameSetting::Instance()->requiredGemToRevive, 12);
    EXPECT_EQ(Service<PlayerData>().playerRecord.gemCount, 75);
    EXPECT_EQ(Service<PlayerData>().currentSongPlayData->songContent->title, "Remote");
    EXPECT_EQ(Service<PlayerData>().currentCharacter->characterName, "RemoteHero");
    EXPECT_EQ(Service<GachaSystem>().gachaRewads().at(0).gachaID, 5);
    for (const char* line : {"Load GameSetting JSON from Firebase: ", "Load Song List JSON from Firebase: ",
                             "Load Char List JSON from Firebase: ", "Load Gacha Config JSON from Firebase: "})
        EXPECT_EQ(log_.count(line), 1) << line;
    // Together with the four lines above, this shows that each loader read one source and did not
    // touch its shipped file first.
    EXPECT_EQ(log_.count("default: "), 0);
}

TEST_F(RemoteConfigurationTest, TheReadersAskWhicheverSourceFirebaseManagerHas) {
    // A stand-in for an outside service: it notes which keys were asked for.
    struct Source final : IRemoteConfigSource {
        // Mutable because GetString is const in the interface, yet has to note the key.
        mutable std::vector<std::string> asked;
        std::string GetString(std::string_view key) const override {
            asked.emplace_back(key);
            // Only the settings get a value. The empty answers send the other loaders to their
            // shipped files, hence 64 gems but the title "Shipped" below.
            return key == "game_setting" ? R"({"gemForNewUser": 64})" : "";
        }
    };
    auto source = std::make_shared<Source>();
    Service<FirebaseManager>().SetRemoteConfigSource(source);
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(GameSetting::Instance()->gemForNewUser, 64);
    EXPECT_EQ(Service<PlayerData>().currentSongPlayData->songContent->title, "Shipped");
    // Compares the whole list: each key is asked for once, in LoadAll's order, and PlayerData asks
    // for songs before characters. A changed order or a second read of a key fails here.
    EXPECT_EQ(source->asked, (std::vector<std::string>{"game_setting", "gacha_config", "song_list", "char_list"}));

    Service<FirebaseManager>().SetRemoteConfigSource(nullptr);  // back to an empty local source
    EXPECT_EQ(Service<FirebaseManager>().GetStringValueRemoteConfig("game_setting"), "");
}

TEST_F(RemoteConfigurationTest, ARemoteValueThatCannotBeReadFallsBackToTheShippedFile) {
    // The texts cover different ways to be unreadable: JSON that breaks off, a list where an
    // object is needed, a member of the wrong type, and a well-formed but empty song list.
    const struct {
        const char* key;
        const char* text;
        const char* file;
    } cases[] = {
        {"game_setting", "{\"gemForNewUser\": ", "GameSettingJson"},
        {"game_setting", "[]", "GameSettingJson"},
        {"song_list", "[{\"songID\": \"one\"}]", "SongListJson"},
        {"song_list", "[]", "SongListJson"},  // no song to start with
        {"char_list", "{", "CharListJson"},
        {"gacha_config", "[{\"ratio\": \"half\"}]", "GachaListJson"},
    };
    for (const auto& c : cases) {
        SetRemote(c.key, c.text);
        // Drops the lines of the previous case, so the error count below belongs to this one
        // alone.
        log_.clear();
        EXPECT_TRUE(LoadAll()) << c.key << ": " << c.text;
        const auto errors = log_.texts(engine::LogLevel::Error);
        // Exactly one error: the keys without a remote value must load from their shipped files
        // without complaint.
        ASSERT_EQ(errors.size(), 1u) << c.key << ": " << c.text;
        // Only the start and end of the message are compared; the reason between the parentheses
        // differs with the fault.
        EXPECT_TRUE(errors[0].starts_with(std::string("Remote configuration \"") + c.key + "\" cannot be read (")) << errors[0];
        EXPECT_TRUE(errors[0].ends_with(std::string("); using the built-in \"") + c.file + "\" instead")) << errors[0];
        EXPECT_EQ(GameSetting::Instance()->gemForNewUser, 40);
        EXPECT_EQ(Service<PlayerData>().currentSongPlayData->songContent->title, "Shipped");
        EXPECT_EQ(Service<PlayerData>().currentCharacter->characterName, "ShippedHero");
        EXPECT_EQ(Service<GachaSystem>().gachaRewads().at(0).gachaID, 1);
        // Takes the bad value away again. Left in place, a broken game_setting would add a second
        // error to the song_list cases.
        SetRemote(c.key, "");
    }
}

TEST_F(RemoteConfigurationTest, ShippedSettingsThatCannotBeReadStopTheStep) {
    EXPECT_EQ(GameSetting::Instance(), nullptr);  // nothing loaded yet
    // Registers the name a second time, replacing the constructor's readable file. With no remote
    // value set, there is nothing else to fall back to.
    AddJsonFile("GameSettingJson", R"({"gemForNewUser": "many"})");
    EXPECT_ANY_THROW(Run<GameSettingLoader>());
    // The failed step leaves no instance behind, not even one with default values.
    EXPECT_EQ(GameSetting::Instance(), nullptr);
    AddJsonFile("GachaListJson", "[");
    EXPECT_ANY_THROW(Run<GachaSystem>());
}

}  // namespace
}  // namespace rr
