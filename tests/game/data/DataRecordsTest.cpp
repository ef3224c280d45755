// The plain records of player data read from their JSON texts: settings, catalogues, reward table.

#include "game/data/ContentCatalogue.h"
#include "game/data/GachaReward.h"
#include "game/data/GameSetting.h"
#include "game/data/ReviveByGem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace rr {
namespace {

// Feeds literal JSON texts to the static readers of settings, catalogues and rewards, then
// compares the resulting fields or the error raised. No engine or fixture is involved and the
// tests share no state, so they can run in any order. Refusals are told apart by the nlohmann
// exception class: type_error for a member of the wrong kind, out_of_range for an unusable number,
// parse_error for too deep a nesting. Where the message matters, a fragment of what() is searched
// for, so a rewording in a reader has to be repeated here.
TEST(GameSettingTest, MissingMembersKeepTheDefaults) {
    const GameSetting s = GameSetting::FromJson(R"({"gemForNewUser": 50, "somethingNew": true})");
    // A default-constructed record serves as the reference, so the expected revive cost follows
    // the struct when that default changes. The literals below pin their defaults and must be
    // edited with them.
    const GameSetting defaults;
    EXPECT_EQ(s.gemForNewUser, 50);
    EXPECT_EQ(s.requiredGemToRevive, defaults.requiredGemToRevive);
    EXPECT_EQ(s.swipeSensitive, 1.0f);
    EXPECT_EQ(s.minPlayBeforeShowAds, 3);
    // The parentheses keep the preprocessor from splitting the braced list into several macro
    // arguments at its commas.
    EXPECT_EQ(s.nextSongStrategy, (std::vector<std::string>{"unfinish", "gem", "ads", "random"}));
}

// The list is replaced whole, neither merged nor appended to: the four default steps become the
// single step "random".
TEST(GameSettingTest, AnArrayReplacesTheStrategyList) {
    const GameSetting s = GameSetting::FromJson(R"({"nextSongStrategy": ["random"], "swipeSensitive": 1.5})");
    EXPECT_EQ(s.nextSongStrategy, std::vector<std::string>{"random"});
    EXPECT_FLOAT_EQ(s.swipeSensitive, 1.5f);
}

TEST(GameSettingTest, MalformedTextsThrow) {
    // The list mixes broken syntax ("" and "{") with well-formed JSON of the wrong shape (an
    // array, null, a string for a number). The parser and the field reader raise different
    // exception classes, so the common base class is expected.
    for (const char* text : {"", "{", "[1, 2]", R"({"gemForNewUser": "many"})", "null"})
        EXPECT_THROW(GameSetting::FromJson(text), nlohmann::json::exception) << text;
}

// A member of the wrong kind is named with what is wrong in it (in a list, which element).
TEST(GameSettingTest, MembersOfTheWrongKindAreNamed) {
    // Each pair holds a text and the fragment its error message must contain.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gemForNewUser": "many"})", "\"gemForNewUser\" must be a number, not string"},
        {R"({"swipeSensitive": true})", "\"swipeSensitive\" must be a number, not true"},
        {R"({"nextSongStrategy": ["gem", 5]})", "\"nextSongStrategy\": type must be string, but is number"},
        {R"({"nextSongStrategy": "gem"})", "\"nextSongStrategy\": type must be array, but is string"},
    };
    for (const auto& [text, says] : cases) {
        // ADD_FAILURE does not end the test, so the remaining cases still run. An exception of
        // another class is not caught here and fails the test.
        try {
            GameSetting::FromJson(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const nlohmann::json::type_error& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
}

TEST(GameSettingTest, NumbersAFieldCannotHoldAreRefused) {
    // Out of the field's range, or a fraction for a whole number: refused, never wrapped.
    for (const char* text : {R"({"gemForNewUser": 1e50})", R"({"gemForNewUser": 5000000000})",
                             R"({"gemForNewUser": -3000000000})", R"({"gemForNewUser": 2.5})",
                             R"({"swipeSensitive": 1e300})", R"({"tutorialDuration": 18446744073709551615})"})
        EXPECT_THROW(GameSetting::FromJson(text), nlohmann::json::out_of_range) << text;
    // What counts is the value and not how it is spelled: 7.0 has no fraction and fits a
    // whole-number field, and the integer 2 fits a float field.
    EXPECT_EQ(GameSetting::FromJson(R"({"gemForNewUser": 7.0})").gemForNewUser, 7);
    EXPECT_FLOAT_EQ(GameSetting::FromJson(R"({"swipeSensitive": 2})").swipeSensitive, 2.0f);
}

// Values a field holds but the game cannot use: refused, naming the member and the range.
TEST(GameSettingTest, ValuesOutsideTheUsableRangeAreRefused) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Most messages are cut off after "is outside", so only the first gemForNewUser and
    // swipeSensitive cases pin the range itself. The numbers appear as the reader prints them: 1e9
    // comes out as 1000000000, but 1e30 as 1e+30.
    const Case cases[] = {
        {R"({"swipeSensitive": 0})", "\"swipeSensitive\": 0 is outside the usable range 0.01 to 100"},
        {R"({"swipeSensitive": -1})", "\"swipeSensitive\": -1 is outside"},
        {R"({"swipeSensitive": 1e30})", "\"swipeSensitive\": 1e+30 is outside"},
        {R"({"gemForNewUser": -2147483648})", "\"gemForNewUser\": -2147483648 is outside the usable range 0 to 1000000"},
        {R"({"requiredGemToRevive": -10})", "\"requiredGemToRevive\": -10 is outside"},
        {R"({"gemPerRewardAds": 1000001})", "\"gemPerRewardAds\": 1000001 is outside"},
        {R"({"miscReviveOfferDuration": -1})", "\"miscReviveOfferDuration\": -1 is outside"},
        {R"({"miscGachaSpinSpeed": 1000})", "\"miscGachaSpinSpeed\": 1000 is outside"},
        {R"({"miscShockWaveMargin": -0.5})", "\"miscShockWaveMargin\": -0.5 is outside"},
        {R"({"miscShockWaveWeakWaveStrength": 1e9})", "\"miscShockWaveWeakWaveStrength\": 1000000000 is outside"},
        {R"({"tutorialDuration": -3})", "\"tutorialDuration\": -3 is outside"},
        {R"({"minPlayBeforeShowAds": -1})", "\"minPlayBeforeShowAds\": -1 is outside"},
        {R"({"miscScoreAnimSpeed": -5})", "\"miscScoreAnimSpeed\": -5 is outside"},
        {R"({"swipeMaxPlayerSpeed": 1e9})", "\"swipeMaxPlayerSpeed\": 1000000000 is outside"},
        {R"({"nextSongStrategy": ["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q"]})",
         "\"nextSongStrategy\": 17 steps, more than 16"},
    };
    // Each text has a single fault, so a case fails if its own check is dropped, even while the
    // other checks still work.
    for (const Case& c : cases) {
        try {
            GameSetting::FromJson(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const nlohmann::json::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The ends of each range are kept.
    const GameSetting edge = GameSetting::FromJson(
        R"({"swipeSensitive": 0.01, "gemForNewUser": 0, "requiredGemToRevive": 1000000, "miscScoreAnimSpeed": 0})");
    // The float nearest to 0.01 is slightly below the decimal 0.01. A range check that compared
    // the stored float with a double bound would refuse this legal edge.
    EXPECT_FLOAT_EQ(edge.swipeSensitive, 0.01f);
    EXPECT_EQ(edge.gemForNewUser, 0);
    EXPECT_EQ(edge.requiredGemToRevive, 1000000);
    EXPECT_EQ(edge.miscScoreAnimSpeed, 0);
}

TEST(GameSettingTest, DeeplyNestedTextIsRefusedBeforeParsing) {
    // The 100000 opening brackets are matched by as many closing ones, so the text is well-formed
    // JSON and its depth is the reason for the refusal.
    const std::string deep = R"({"nextSongStrategy": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        GameSetting::FromJson(deep);
        ADD_FAILURE();
    } catch (const nlohmann::json::parse_error& e) {
        EXPECT_NE(std::string(e.what()).find("nested more than 64 levels deep"), std::string::npos) << e.what();
    }
}

TEST(ContentCatalogueTest, SongsReadByMemberNameWithDefaults) {
    // The second song leaves out title and price and carries a member "extra" that no field takes,
    // which must not make the read fail.
    const auto songs = ContentCatalogue::ReadSongs(R"([
        {"songID": 3, "title": "Lullaby", "assetName": "LullabySetting", "pricingModel": 2, "price": 30},
        {"songID": 4, "isOneTimeBuy": false, "pricingModel": 3, "extra": [1, 2]}
    ])");
    // ASSERT ends the test here on a wrong size, because the lines below index both elements.
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].GetContentID(), "Song-3");
    EXPECT_EQ(songs[0].title, "Lullaby");
    EXPECT_EQ(songs[0].assetName, "LullabySetting");
    EXPECT_EQ(songs[0].pricingModel, AContent::PricingModel::SpendGemToUnlock);
    EXPECT_EQ(songs[0].price, 30.0f);
    EXPECT_TRUE(songs[0].isOneTimeBuy);  // a missing flag means one-time
    EXPECT_FALSE(songs[1].isOneTimeBuy);
    EXPECT_EQ(static_cast<int>(songs[1].pricingModel), 3);  // kept; the purchase flow refuses it
}

TEST(ContentCatalogueTest, ContentIdsAndClassNamesOfEachKind) {
    const auto characters = ContentCatalogue::ReadCharacters(R"([{"characterID": 7, "prefabName": "Fox"}])");
    // A shop item takes its content ID from storeProductID, so the result is "gems_100" and the
    // shopItemID of 1 plays no part in it.
    const auto shop = ContentCatalogue::ReadShop(R"([{"shopItemID": 1, "storeProductID": "gems_100", "gemCount": 100, "contentType": 2}])");
    const ReviveByGem revive(10.0f);
    EXPECT_EQ(characters.at(0).GetContentID(), "Character-7");
    EXPECT_EQ(characters.at(0).className(), "CharacterContent");
    EXPECT_EQ(shop.at(0).GetContentID(), "gems_100");
    EXPECT_EQ(shop.at(0).contentType, ShopContent::ContentType::GemPack);
    EXPECT_EQ(revive.GetContentID(), "ReviveByGem");
    EXPECT_EQ(revive.pricingModel, AContent::PricingModel::SpendGemToUnlock);
    EXPECT_FALSE(revive.isOneTimeBuy);
    // The base class has no ID to offer. Asking it for one throws, so a kind of content that
    // forgets to override the method does not end up with a blank ownership key.
    EXPECT_THROW(AContent().GetContentID(), std::logic_error);
}

TEST(ContentCatalogueTest, WrittenFieldsReadBackAsAPlainContent) {
    SongContent song;
    song.songID = 9;
    song.title = "Reel";
    song.pricingModel = AContent::PricingModel::WatchAdToUnlock;
    nlohmann::ordered_json json;
    // The enum is written as its number, so renumbering PricingModel would change the meaning of
    // JSON already written.
    song.WriteJson(json);
    EXPECT_EQ(json["songID"], 9);
    EXPECT_EQ(json["pricingModel"], 1);
    AContent plain;
    // The JSON also holds song members such as songID and title. Reading only the base part has to
    // pass over them.
    plain.ReadBaseJson(json);
    EXPECT_EQ(plain.pricingModel, AContent::PricingModel::WatchAdToUnlock);
    EXPECT_TRUE(plain.isOneTimeBuy);
}

TEST(ContentCatalogueTest, MalformedCataloguesThrow) {
    // "{}" is valid JSON but no list, "[1]" is a list whose entry is no object, and the songID "x"
    // is no number. One bad entry refuses the whole list instead of being skipped.
    for (const char* text : {"", "{}", "[1]", R"([{"songID": "x"}])", "[{]"})
        EXPECT_THROW(ContentCatalogue::ReadSongs(text), nlohmann::json::exception) << text;
}

// Two entries with one content ID would share one ownership key; a price or a shop item's gems out
// of range would pay the player or charge a fortune. Each names the list and the entry.
TEST(ContentCatalogueTest, DuplicateIdsAndUnusablePricesAreRefused) {
    struct Case {
        // One function pointer type lets a single table drive all three readers. The shop reader
        // fits it directly, the other two through the wrappers below.
        std::vector<ShopContent> (*readShop)(std::string_view);
        const char* json;
        const char* message;
    };
    // The wrapper drops the songs and returns an empty shop list, since only the exception
    // matters. It must stay without captures, or it no longer converts to the function pointer in
    // Case.
    const auto songs = [](std::string_view t) { ContentCatalogue::ReadSongs(t); return std::vector<ShopContent>{}; };
    const auto characters = [](std::string_view t) {
        ContentCatalogue::ReadCharacters(t);
        return std::vector<ShopContent>{};
    };
    // Entries are counted from 0 and the later duplicate is named first: in the first case entry 2
    // repeats the ID of entry 0, and the good entry 1 between them is not mentioned.
    const Case cases[] = {
        {songs, R"([{"songID": 1}, {"songID": 2}, {"songID": 1}])",
         "The song list: entry 2 has the content ID \"Song-1\" of entry 0 (two entries with one ID)"},
        {characters, R"([{"characterID": 7}, {"characterID": 7}])",
         "The character list: entry 1 has the content ID \"Character-7\" of entry 0"},
        {ContentCatalogue::ReadShop, R"([{"storeProductID": "gems"}, {"storeProductID": "gems"}])",
         "The shop list: entry 1 has the content ID \"gems\" of entry 0"},
        {songs, R"([{"songID": 1, "price": -30}])", "The song list: entry 0 has \"price\" -30, outside 0 to 1000000"},
        {characters, R"([{"characterID": 1}, {"characterID": 2, "price": 1e9}])",
         "The character list: entry 1 has \"price\" 1000000000"},
        {ContentCatalogue::ReadShop, R"([{"storeProductID": "g", "gemCount": -100}])",
         "The shop list: entry 0 has \"gemCount\" -100, outside 0 to 1000000"},
    };
    for (const Case& c : cases) {
        try {
            c.readShop(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const nlohmann::json::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The upper end of the price range, 1000000, is still accepted, and so is an entry without a
    // price.
    EXPECT_EQ(ContentCatalogue::ReadSongs(R"([{"songID": 1, "price": 1000000}, {"songID": 2}])").size(), 2u);
}

TEST(GachaRewardTest, ReadsTheTableInOrder) {
    // ReadList keeps the order of the text. Sorting by ratio is a later step, done when
    // GachaSystem loads the table.
    const auto rewards = GachaReward::ReadList(R"([{"gachaID": 1, "gemCount": 10, "ratio": 0.5},
                                                  {"gachaID": 2, "gemCount": 20}])");
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].gemCount, 10);
    EXPECT_FLOAT_EQ(rewards[0].ratio, 0.5f);
    EXPECT_EQ(rewards[1].gachaID, 2);
    // A missing ratio reads as 0, which gives the reward a band of no width in the draw.
    EXPECT_EQ(rewards[1].ratio, 0.0f);
    // A lone reward object is refused. Even a table with one reward has to be an array.
    EXPECT_THROW(GachaReward::ReadList(R"({"gachaID": 1})"), nlohmann::json::exception);
}

}  // namespace
}  // namespace rr
