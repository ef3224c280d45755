// The player record: gem changes and their analytics, play days, its JSON, and loading it from the
// preference store — a fresh record on first start, and an unreadable one kept aside.

#include "engine/prefs/PreferenceStore.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SongContent.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace rr {
namespace {

using namespace std::chrono_literals;
using Params = std::vector<std::pair<std::string, std::string>>;

// Checks the player record at three levels: gem changes on a record in memory together with the
// analytics events they send, conversion to and from JSON, and loading through the preference
// storage. Reading has two grades of trouble. Numbers out of range are repaired with a warning and
// the record is kept, while wrong types or broken text make the whole record unreadable. An
// unreadable record is copied to a backup key before a new one takes its place. Tests that load
// from the storage call LoadGameSettings first, since a new record takes its starting gems from
// there.
class PlayerRecordTest : public test::DataFixture {};

TEST_F(PlayerRecordTest, GemAmountsAreTruncatedAndNonPositiveOnesRefused) {
    struct Case {
        int balance;
        float quantity;
        bool consume;
        bool accepted;
        int after;
    } cases[] = {
        {0, 2.9f, false, true, 2},  {0, 0.5f, false, false, 0},  {5, -3.0f, false, false, 5},
        {20, 20.0f, true, true, 0}, {19, 20.0f, true, false, 19}, {2, 2.5f, true, false, 2},
        {3, 2.5f, true, true, 1},   {3, 0.9f, true, false, 3},    {0, std::nanf(""), false, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so no balance carries over; the events do add up across
        // the cases.
        PlayerRecord record;
        record.gemCount = c.balance;
        const bool accepted = c.consume ? record.ConsumeGem(c.quantity, "SongContent", "Song-4")
                                        : record.AddGem(c.quantity, "home_free_gem");
        EXPECT_EQ(accepted, c.accepted) << c.balance << (c.consume ? " - " : " + ") << c.quantity;
        EXPECT_EQ(record.gemCount, c.after) << c.balance << (c.consume ? " - " : " + ") << c.quantity;
    }
    // Only the accepted changes were reported.
    EXPECT_EQ(Events("earn_virtual_currency").size(), 1u);
    // The two accepted spendings are 20 from 20 and 2.5 from 3; the one accepted gain is 2.9 onto
    // 0.
    EXPECT_EQ(Events("spend_virtual_currency").size(), 2u);
}

TEST_F(PlayerRecordTest, GemChangesReportAmountSourceDayAndBalanceBefore) {
    PlayerRecord record;
    // 49 hours are two whole days and an hour to spare, so "play_day" is "2" however long the test
    // takes to run.
    record.firstOpenTime = LocalDateTime::Clock::now() - 49h;
    record.gemCount = 10;
    record.AddGem(30.7f, "end_game_gacha");
    record.ConsumeGem(25.0f, "CharacterContent", "Character-4");
    EXPECT_EQ(record.gemCount, 15);
    // The "inventory" is the balance before the change: 10 here, then 10 + 30 = 40 for the
    // spending below, which leaves 15. The "value" is the cut amount, 30 for 30.7.
    EXPECT_EQ(test::ParamTexts(Events("earn_virtual_currency").at(0)),
              (Params{{"virtual_currency_name", "gem"}, {"value", "30"}, {"source", "end_game_gacha"}, {"play_day", "2"},
                      {"inventory", "10"}}));
    EXPECT_EQ(test::ParamTexts(Events("spend_virtual_currency").at(0)),
              (Params{{"virtual_currency_name", "gem"}, {"value", "25"}, {"item_id", "Character-4"},
                      {"source", "CharacterContent"}, {"play_day", "2"}, {"inventory", "40"}}));
}

TEST_F(PlayerRecordTest, ABalanceThatWouldOverflowIsRefused) {
    PlayerRecord record;
    // Five below the largest 32-bit value: adding 10 would overflow, while adding 5 lands exactly
    // on the limit and is accepted.
    record.gemCount = std::numeric_limits<std::int32_t>::max() - 5;
    EXPECT_FALSE(record.AddGem(10.0f, "end_game_gacha"));
    // 1e20 does not fit the integer type at all, and converting such a float is undefined in C++,
    // so the range has to be checked before the conversion.
    EXPECT_FALSE(record.AddGem(1e20f, "end_game_gacha"));
    EXPECT_EQ(record.gemCount, std::numeric_limits<std::int32_t>::max() - 5);
    EXPECT_TRUE(record.AddGem(5.0f, "end_game_gacha"));
    EXPECT_TRUE(Events("earn_virtual_currency").size() == 1u);
}

// The difference is cut to whole 24-hour spans, without regard to calendar dates: one millisecond
// short of 24 hours is still day 0, and 40 days and 5 hours give 40.
TEST(PlayerPlayDayTest, WholeDaysSinceTheFirstOpening) {
    PlayerRecord record;
    const auto start = record.firstOpenTime;
    EXPECT_EQ(record.PlayerPlayDay(start), 0);
    EXPECT_EQ(record.PlayerPlayDay(start + 24h - 1ms), 0);
    EXPECT_EQ(record.PlayerPlayDay(start + 24h), 1);
    EXPECT_EQ(record.PlayerPlayDay(start + 24h * 40 + 5h), 40);
    EXPECT_EQ(record.PlayerPlayDay(start - 72h), 0);  // a clock set back
}

TEST(PlayerRecordJsonTest, WritesTheSevenMembersInOrderAndReadsThemBack) {
    PlayerRecord record;
    record.currentCharacterID = 3;
    record.gemCount = 85;
    record.currentSongID = 2;
    record.numberOfSongCompleted = 4;
    record.firstOpenTime = LocalDateTime::ParseIso8601("2026-03-01T09:30:00.250Z");
    record.songRecords[12] = SongRecord{12, 3, 990};
    // The key -1 matches the songID of a default record, so reading it back finds nothing to
    // repair and the maps compare equal below.
    record.songRecords[-1] = SongRecord{};
    auto song = std::make_shared<SongContent>();
    song->songID = 12;
    song->title = "Night Market";
    song->pricingModel = AContent::PricingModel::SpendGemToUnlock;
    song->price = 30.0f;
    record.purchasedContents["Song-12"] = song;

    // An ordered_json keeps the order of insertion, whereas plain nlohmann::json sorts its keys;
    // only so can the member order be checked.
    const nlohmann::ordered_json json = record.ToJson();
    std::vector<std::string> members;
    for (const auto& item : json.items()) members.push_back(item.key());
    EXPECT_EQ(members, (std::vector<std::string>{"currentCharacterID", "gemCount", "currentSongID",
                                                 "numberOfSongCompleted", "firstOpenTime", "songRecords",
                                                 "purchasedContents"}));
    // The time was given in UTC but is written with a numeric offset, which depends on the
    // machine's time zone. The pattern therefore leaves date, hour and offset open and fixes only
    // the milliseconds.
    EXPECT_TRUE(std::regex_match(json["firstOpenTime"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.250[+-]\d\d:\d\d)")));
    // JSON object keys are strings, so the song ID 12 is stored under "12" and has to be parsed
    // back into a number.
    EXPECT_EQ(json["songRecords"]["12"]["achievedScore"], 990);
    EXPECT_EQ(json["purchasedContents"]["Song-12"]["title"], "Night Market");  // the kind's fields too

    // Goes through text and the key-sorting json type, so reading cannot depend on the order in
    // which the members were written.
    const PlayerRecord back = PlayerRecord::FromJson(nlohmann::json::parse(json.dump()));
    EXPECT_EQ(back.currentCharacterID, 3);
    EXPECT_EQ(back.gemCount, 85);
    EXPECT_EQ(back.currentSongID, 2);
    EXPECT_EQ(back.numberOfSongCompleted, 4);
    // The same instant down to the millisecond, whatever offset the text carried.
    EXPECT_EQ(back.firstOpenTime, record.firstOpenTime);
    EXPECT_EQ(back.songRecords, record.songRecords);
    ASSERT_EQ(back.purchasedContents.count("Song-12"), 1u);
    // Applied to a reference, typeid gives the type of the object itself, which is what the next
    // check needs. The shared fields, pricing model and price, survive the trip even though the
    // SongContent type does not.
    const AContent& owned = *back.purchasedContents.at("Song-12");
    EXPECT_EQ(typeid(owned), typeid(AContent));  // read back as a plain content
    EXPECT_EQ(owned.pricingModel, AContent::PricingModel::SpendGemToUnlock);
    EXPECT_EQ(owned.price, 30.0f);
}

TEST(PlayerRecordJsonTest, MissingOrNullMapsReadAsEmptyAndBadMembersThrow) {
    // An absent member and an explicit null must give the same result; the missing currentSongID
    // falls back to -1.
    for (const char* text : {R"({"gemCount": 5})", R"({"gemCount": 5, "songRecords": null, "purchasedContents": null})"}) {
        const PlayerRecord r = PlayerRecord::FromJson(nlohmann::json::parse(text));
        EXPECT_EQ(r.gemCount, 5);
        EXPECT_EQ(r.currentSongID, -1);
        EXPECT_TRUE(r.songRecords.empty());
        EXPECT_TRUE(r.purchasedContents.empty());
    }
    // Each text has a single fault, at the root, in a member, in a map key or in a map entry. The
    // booleans matter because nlohmann converts true to 1 when asked for an int, so the reader has
    // to check the type itself.
    for (const char* text : {R"([])", R"({"gemCount": "lots"})", R"({"gemCount": true})",
                             R"({"songRecords": {"1": {"achievedStars": false}}})", R"({"firstOpenTime": "soon"})",
                             R"({"songRecords": {"twelve": {}}})", R"({"songRecords": {"12": 5}})",
                             R"({"songRecords": []})", R"({"purchasedContents": {"Song-1": true}})"})
        EXPECT_ANY_THROW(PlayerRecord::FromJson(nlohmann::json::parse(text))) << text;
}

// Numbers are moved to the nearest end of their range: 99 stars become 3, a score of -300 becomes
// 0. Where a record's songID disagrees with its map key, the key wins, so songID 5 under "2" is
// read as 2.
TEST(PlayerRecordJsonTest, ValuesThatCannotBeAreRepairedToTheNearestSoundOneWithAWarning) {
    struct Case {
        const char* text;
        int gems;
        int completed;
        SongRecord song2;  // the record under key "2"
        // Part of the expected warning, or null when the value is in range and no warning may
        // appear.
        const char* warning;
    } cases[] = {
        {R"({"gemCount": -5})", 0, 0, {-1, 0, 0}, R"("gemCount" is -5, outside 0 to 2147483647; it is repaired to 0)"},
        {R"({"gemCount": -2147483648})", 0, 0, {-1, 0, 0}, R"("gemCount" is -2147483648)"},
        {R"({"gemCount": 2147483647})", 2147483647, 0, {-1, 0, 0}, nullptr},
        {R"({"numberOfSongCompleted": -7})", 0, 0, {-1, 0, 0}, R"("numberOfSongCompleted" is -7)"},
        {R"({"numberOfSongCompleted": 2147483647})", 0, PlayerRecord::kMaxSongsCompleted, {-1, 0, 0},
         R"("numberOfSongCompleted" is 2147483647, outside 0 to 1000000000)"},
        {R"({"songRecords": {"2": {"songID": 2, "achievedStars": 99, "achievedScore": 40}}})", 0, 0, {2, 3, 40},
         R"("achievedStars" is 99, outside 0 to 3; it is repaired to 3)"},
        {R"({"songRecords": {"2": {"songID": 2, "achievedStars": -1, "achievedScore": -300}}})", 0, 0, {2, 0, 0},
         R"("achievedScore" is -300)"},
        {R"({"songRecords": {"2": {"songID": 5, "achievedStars": 2, "achievedScore": 700}}})", 0, 0, {2, 2, 700},
         R"(the song record under "2" has "songID" 5; it is repaired to 2)"},
        {R"({"songRecords": {"2": {"achievedScore": 9}}})", 0, 0, {2, 0, 9}, R"(has "songID" -1; it is repaired to 2)"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const PlayerRecord r = PlayerRecord::FromJson(nlohmann::json::parse(c.text));
        EXPECT_EQ(r.gemCount, c.gems) << c.text;
        EXPECT_EQ(r.numberOfSongCompleted, c.completed) << c.text;
        // Rows without song records have no entry under 2; their song2 value is only a filler and
        // is not compared.
        if (r.songRecords.count(2)) {
            EXPECT_EQ(r.songRecords.at(2), c.song2) << c.text;
        }
        const auto warnings = log.texts(engine::LogLevel::Warning);
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty()) << c.text;
            continue;
        }
        // Asks for at least one warning, not exactly one: the row with -1 stars and a score of
        // -300 breaks two limits, and its text names only one of them.
        EXPECT_FALSE(warnings.empty()) << c.text;
        EXPECT_EQ(log.count(c.warning), 1) << c.text << "\n" << (warnings.empty() ? "" : warnings[0]);
        // What was repaired is sound: read again, nothing more to repair.
        log.clear();
        PlayerRecord::FromJson(nlohmann::json::parse(r.ToJson().dump()));
        EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << c.text;
    }
}

TEST_F(PlayerRecordTest, ARecordNestedTooDeepIsKeptAsideLikeAnyUnreadableOne) {
    LoadGameSettings();
    PlayerPrefsStorage& prefs = Service<PlayerPrefsStorage>();
    // Well-formed JSON apart from its depth: 200 nested arrays against a limit of 64. The readable
    // gemCount of 900 stands in front of them, so the 100 below shows that nothing was taken from
    // this text.
    const std::string deep = R"({"gemCount": 900, "extra": )" + std::string(200, '[') + std::string(200, ']') + "}";
    prefs.SaveString("PlayerData", deep);
    EXPECT_EQ(PlayerRecord::LoadFromPlayerPrefs().gemCount, 100);
    EXPECT_EQ(log_.count("nested more than 64 levels deep"), 1);
    EXPECT_EQ(log_.count("PlayerData.unreadable."), 1);
}

TEST_F(PlayerRecordTest, FirstStartMakesARecordWithTheNewUserGems) {
    LoadGameSettings(R"({"gemForNewUser": 50})");
    // Taken before the load, as a lower bound for the firstOpenTime that the new record receives.
    const auto before = LocalDateTime::Clock::now();
    const PlayerRecord record = PlayerRecord::LoadFromPlayerPrefs();
    EXPECT_EQ(record.gemCount, 50);
    EXPECT_EQ(record.currentSongID, -1);
    EXPECT_EQ(record.currentCharacterID, 0);
    EXPECT_GE(record.firstOpenTime, before);
    ASSERT_EQ(Events("earn_virtual_currency").size(), 1u);
    // The starting gems are reported like any other gain, with a balance before of 0 and play day
    // 0.
    EXPECT_EQ(test::ParamTexts(Events("earn_virtual_currency")[0]),
              (Params{{"virtual_currency_name", "gem"}, {"value", "50"}, {"source", "new_user_gem"}, {"play_day", "0"},
                      {"inventory", "0"}}));
    EXPECT_FALSE(Service<PlayerPrefsStorage>().HasKey("PlayerData"));  // written at the next flush only
    EXPECT_TRUE(log_.texts(engine::LogLevel::Error).empty());
}

TEST_F(PlayerRecordTest, AStoredRecordLoadsWithoutNewGems) {
    LoadGameSettings();
    PlayerRecord stored;
    stored.gemCount = 7;
    stored.currentSongID = 3;
    ASSERT_TRUE(PlayerRecord::SaveToPlayerPrefs(stored));
    const PlayerRecord record = PlayerRecord::LoadFromPlayerPrefs();
    EXPECT_EQ(record.gemCount, 7);
    EXPECT_EQ(record.currentSongID, 3);
    // No earn event means that the starting gems are given only when a new record is made, not at
    // each load.
    EXPECT_TRUE(Events("earn_virtual_currency").empty());
}

TEST_F(PlayerRecordTest, AnUnreadableRecordIsKeptUnderABackupKeyBeforeANewOneIsMade) {
    LoadGameSettings();
    PlayerPrefsStorage& prefs = Service<PlayerPrefsStorage>();
    // Valid JSON with one bad member deep inside. The 5000 gems could be read, yet the record is
    // refused whole instead of being loaded in part.
    const std::string damaged = R"({"gemCount": 5000, "songRecords": {"1": {"achievedScore": "a lot"}}})";
    prefs.SaveString("PlayerData", damaged);

    const PlayerRecord record = PlayerRecord::LoadFromPlayerPrefs();
    EXPECT_EQ(record.gemCount, 100);  // a new record, with the new-user gems
    const auto errors = log_.texts(engine::LogLevel::Error);
    // The order matters for the lines below: first the storage reports the failed load, then the
    // record names the key of the backup.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Failed to load Json Object from PlayerPrefs: ")) << errors[0];
    std::smatch key;
    // Group 1 is the backup key without its quotes, ending in eight digits, a T and six digits.
    // The match refers into errors[1], so `errors` has to outlive `key`.
    ASSERT_TRUE(std::regex_search(errors[1], key, std::regex(R"("(PlayerData\.unreadable\.\d{8}T\d{6})\")"))) << errors[1];
    EXPECT_EQ(prefs.LoadString(key[1], ""), damaged);

    // Saving the new record and flushing keeps the damaged text beside it.
    PlayerRecord::SaveToPlayerPrefs(record);
    SwitchScene();
    // Opened after the scene switch, so it sees the file as the flush left it.
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(onDisk.GetString(key[1].str()), damaged);
    EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData"))).gemCount, 100);

    // A second unreadable record in the same second gets a key of its own.
    prefs.SaveString("PlayerData", "{");
    PlayerRecord::LoadFromPlayerPrefs();
    // The count includes the first backup, as the log was not cleared. If the clock has moved on,
    // the two keys differ anyway; either way the first backup must not be overwritten.
    EXPECT_EQ(log_.count("PlayerData.unreadable."), 2);
    EXPECT_EQ(prefs.LoadString(key[1], ""), damaged);
}

// The text null parses and means no record, so this takes the path of a first start, with the
// new-user gems and without an error or a backup.
TEST_F(PlayerRecordTest, AStoredNullIsAnAbsentRecordAndNeedsNoBackup) {
    LoadGameSettings();
    Service<PlayerPrefsStorage>().SaveString("PlayerData", "null");
    EXPECT_EQ(PlayerRecord::LoadFromPlayerPrefs().gemCount, 100);
    EXPECT_TRUE(log_.texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace rr
