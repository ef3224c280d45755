// The preference storage: typed values, records as JSON, and when the store reaches the disk.

#include "engine/prefs/PreferenceStore.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/data/SongRecord.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rr {
namespace {

// Drives the typed and JSON calls of the storage and compares what it answers from memory with
// what a second PreferenceStore, opened on the same data folder, reads from disk. A save only
// marks the storage dirty; leaving a scene or quitting the engine runs the check that writes the
// file. The captured log is checked as well, so the message texts are part of the tested
// behaviour. The last test builds its own engine, because it needs a data folder that cannot be
// created.
class PlayerPrefsStorageTest : public test::DataFixture {
protected:
    PlayerPrefsStorage& prefs() { return Service<PlayerPrefsStorage>(); }
    /// What a later run would read.
    engine::PreferenceStore OnDisk() const { return engine::PreferenceStore(data_.path()); }
    // Looks only for the store's file, so it can show that no flush has happened, but not which
    // values a flush wrote.
    bool Flushed() const { return std::filesystem::exists(data_.path() / engine::PreferenceStore::kFileName); }
};

TEST_F(PlayerPrefsStorageTest, TypedValuesWithDefaultsForAbsentKeys) {
    EXPECT_EQ(prefs().LoadInt("kPlayCount", 7), 7);
    EXPECT_EQ(prefs().LoadString("name", "none"), "none");
    EXPECT_FALSE(prefs().LoadJsonObject<SongRecord>("SongRecord/1").has_value());
    EXPECT_TRUE(log_.lines().empty());  // absent keys are not errors
    // Loading with a default must not store that default, or reading alone would cause a flush at
    // the next scene change.
    EXPECT_FALSE(prefs().isDirty());

    EXPECT_TRUE(prefs().SaveInt("kPlayCount", 3));
    EXPECT_TRUE(prefs().SaveString("name", "Juno"));
    EXPECT_EQ(prefs().LoadInt("kPlayCount", 0), 3);
    EXPECT_EQ(prefs().LoadString("name", ""), "Juno");
    EXPECT_TRUE(prefs().isDirty());
}

TEST_F(PlayerPrefsStorageTest, LoadingAKeyOfAnotherKindIsAnErrorAndKeepsTheValue) {
    prefs().SaveString("kPlayCount", "three");
    EXPECT_EQ(prefs().LoadInt("kPlayCount", -1), -1);
    EXPECT_EQ(log_.count("\"kPlayCount\" holds a string, not a int"), 1) << log_.texts(engine::LogLevel::Error).at(0);
    prefs().SaveInt("count", 4);
    EXPECT_EQ(prefs().LoadString("count", "default"), "default");
    EXPECT_EQ(prefs().LoadString("kPlayCount", ""), "three");
    // One error for each of the two mismatched loads, int from string and string from int; the
    // matching load between them adds none.
    EXPECT_EQ(log_.texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(PlayerPrefsStorageTest, RecordsRoundTripAsJson) {
    const SongRecord record{4, 2, 1350};
    ASSERT_TRUE(SongRecord::SaveToPlayerPrefs(record));
    // Compared as exact text, so renaming or reordering a member fails here even when the record
    // would still round trip.
    EXPECT_EQ(prefs().LoadString("SongRecord/4", ""), R"({"songID":4,"achievedStars":2,"achievedScore":1350})");
    EXPECT_EQ(SongRecord::LoadFromPlayerPrefs(4), record);
    prefs().SaveString("SongRecord/5", "null");
    EXPECT_FALSE(SongRecord::LoadFromPlayerPrefs(5).has_value());  // a stored null stays null
    EXPECT_TRUE(log_.texts(engine::LogLevel::Error).empty());
}

TEST_F(PlayerPrefsStorageTest, AnUnreadableRecordIsAnErrorAndStaysStored) {
    // Three ways to be unreadable: text that is cut off and does not parse, valid JSON that is not
    // an object, and an object with a member of the wrong type.
    for (const char* text : {"{\"songID\": 4", "[1, 2]", "{\"achievedStars\": \"many\"}"}) {
        prefs().SaveString("SongRecord/4", text);
        log_.clear();
        EXPECT_FALSE(SongRecord::LoadFromPlayerPrefs(4).has_value()) << text;
        EXPECT_EQ(log_.count("Failed to load Json Object from PlayerPrefs: "), 1) << text;
        EXPECT_EQ(prefs().LoadString("SongRecord/4", ""), text);
    }
    prefs().SaveInt("SongRecord/6", 6);
    EXPECT_FALSE(SongRecord::LoadFromPlayerPrefs(6).has_value());
    // The log still holds the error of the loop's last round, so the count needs the whole message
    // with key and kind to single this one out.
    EXPECT_EQ(log_.count("Failed to load Json Object from PlayerPrefs: \"SongRecord/6\" holds a int"), 1);
}

// A record whose text cannot be JSON (a name that is not UTF-8) is refused whole.
struct BadName {
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text. ToJson still succeeds; nlohmann throws
    // later, when the value is dumped to a string.
    std::string name = "\xff\xfe";
    nlohmann::ordered_json ToJson() const { return {{"name", name}}; }
    static BadName FromJson(const nlohmann::json&) { return {}; }
};

// Covers both starting points: an absent key stays absent and the storage stays clean, and an
// existing value survives. This holds only if the text is produced in full before the store is
// touched.
TEST_F(PlayerPrefsStorageTest, ARecordThatCannotBeWrittenChangesNothing) {
    EXPECT_FALSE(prefs().SaveObjectAsJson("bad", BadName{}));
    EXPECT_EQ(log_.count("Failed to save Object as JSON to PlayerPrefs: "), 1);
    EXPECT_FALSE(prefs().HasKey("bad"));
    EXPECT_FALSE(prefs().isDirty());
    prefs().SaveString("bad", "old");
    EXPECT_FALSE(prefs().SaveObjectAsJson("bad", BadName{}));
    EXPECT_EQ(prefs().LoadString("bad", ""), "old");
}

TEST_F(PlayerPrefsStorageTest, NothingSavedMeansNoFlush) {
    // Fetched for its side effect only: the storage has to exist before the scene is left for its
    // check to be logged.
    prefs();
    SwitchScene();
    EXPECT_EQ(log_.count("PlayerPrefsStorage SaveIfNeeded called with Dirty = False"), 1);
    EXPECT_EQ(log_.count("PlayerPrefsStorage saving ..."), 0);
    EXPECT_FALSE(Flushed());
}

TEST_F(PlayerPrefsStorageTest, EverySceneUnloadAfterASaveFlushes) {
    prefs().SaveInt("kPlayCount", 1);
    EXPECT_FALSE(OnDisk().HasKey("kPlayCount"));  // nothing reaches the disk before a flush
    SwitchScene();
    EXPECT_EQ(log_.count("PlayerPrefsStorage SaveIfNeeded called with Dirty = True"), 1);
    EXPECT_EQ(log_.count("PlayerPrefsStorage saving ..."), 1);
    EXPECT_EQ(OnDisk().GetInt("kPlayCount"), 1);

    engine_.prefs().SetInt("kPlayCount", 2);  // written behind the storage's back: still flushed, as dirty stays set
    SwitchScene("Test");
    // The log is not cleared between the two switches, so 2 means one flush for each.
    EXPECT_EQ(log_.count("PlayerPrefsStorage saving ..."), 2);
    EXPECT_EQ(OnDisk().GetInt("kPlayCount"), 2);
}

TEST_F(PlayerPrefsStorageTest, DataHoldersWriteBeforeTheCheckAndAtQuit) {
    std::vector<std::string> order;
    // The listener saves from inside the event, before the dirty flag is looked at. In the
    // opposite order the check would see a clean storage and the 9 would not reach the disk.
    prefs().OnBeforeSavePrefs.AddListener([&] {
        order.push_back("holder");
        prefs().SaveInt("kPlayCount", 9);
    });
    engine::LogCapture lines;
    engine_.Quit();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(lines.count("Dirty = True"), 1);  // the holder's write counts in the same check
    EXPECT_EQ(OnDisk().GetInt("kPlayCount"), 9);
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

TEST(PlayerPrefsStorageFlushTest, AFlushThatFailsIsAnErrorAndTheValuesStayForTheNextOne) {
    engine::LogCapture log;
    test::TempFolder folder;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the engine starts.
    std::ofstream(folder.path() / "file") << "not a folder";
    // The player data folder would have to be made inside a plain file: every flush fails.
    engine::Engine engine(test::HeadlessConfig(folder.path() / "file" / "data", {}));
    engine.scenes().Register("A", [] {});
    engine.scenes().Register("B", [] {});
    // A scene has to be loaded first, so that loading "B" later unloads one and triggers the
    // flush.
    engine.scenes().LoadScene("A");
    PlayerPrefsStorage& prefs = *SingletonMono<PlayerPrefsStorage>::Instance();
    prefs.SaveInt("kPlayCount", 4);
    engine.scenes().LoadScene("B");
    EXPECT_EQ(log.count("PlayerPrefsStorage saving ..."), 1);
    // Said once, by the store.
    const auto errors = log.texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Preferences: saving failed: ")) << errors[0];
    EXPECT_EQ(prefs.LoadInt("kPlayCount", 0), 4);
}

}  // namespace
}  // namespace rr
