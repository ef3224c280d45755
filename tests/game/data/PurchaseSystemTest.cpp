// The purchase flow: what each pricing model costs, what ownership and analytics it records, and
// the status each outcome reports.

#include "game/data/CharacterContent.h"
#include "game/data/PlayerData.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/ReviveByGem.h"
#include "game/data/ShopContent.h"
#include "game/data/SongContent.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using Status = PurchaseSystem::PurchaseStatus;

// Runs purchases through the service and compares four results of each: the gem balance, the owned
// contents, the analytics events and the status given to the callback. Free and gem purchases
// finish within the call, while a video purchase stays open until the ad service reports its
// outcome. The tests read and set the same live player record that the purchase service charges,
// so a balance has to be set before buying. Songs are built by a small helper whose ID decides the
// key they are owned under, such as "Song-7" for 7.
std::shared_ptr<SongContent> Song(int id, AContent::PricingModel model, float price = 0.0f) {
    auto song = std::make_shared<SongContent>();
    song->songID = id;
    song->title = "Song " + std::to_string(id);
    song->pricingModel = model;
    song->price = price;
    return song;
}

class PurchaseSystemTest : public test::DataFixture {
protected:
    // Runs before SetUp, which fetches the purchase service, so the settings are in place before
    // the first service is asked for.
    PurchaseSystemTest() { LoadGameSettings(); }

    // A reference to the live record, not a copy: setting gemCount through it changes what the
    // next purchase can spend.
    PlayerRecord& record() { return Service<PlayerData>().playerRecord; }
    PurchaseSystem& purchases() { return Service<PurchaseSystem>(); }

    /// Buys `content`; the statuses the callback received.
    std::vector<Status> Buy(std::shared_ptr<const AContent> content) {
        // Shared with the callback, because a video purchase may answer after this function has
        // returned. The caller gets a copy of the statuses received so far.
        auto statuses = std::make_shared<std::vector<Status>>();
        purchases().PurchaseContent(std::move(content), [statuses](Status s, const std::optional<std::string>& reason) {
            EXPECT_FALSE(reason.has_value());
            statuses->push_back(s);
        });
        return *statuses;
    }
    // Content IDs in the order they were announced, filled by the listener added in SetUp.
    std::vector<std::string> announced;

    void SetUp() override {
        purchases().OnContentPurchased.AddListener([this](const AContent& c) { announced.push_back(c.GetContentID()); });
    }
};

TEST_F(PurchaseSystemTest, BuyingASongWithGemsChargesRecordsAnnouncesAndReports) {
    record().gemCount = 30;
    EXPECT_EQ(Buy(Song(7, AContent::PricingModel::SpendGemToUnlock, 30.0f)), std::vector<Status>{Status::Success});
    EXPECT_EQ(record().gemCount, 0);
    EXPECT_EQ(record().purchasedContents.count("Song-7"), 1u);
    EXPECT_EQ(announced, std::vector<std::string>{"Song-7"});
    // The charge is reported before the unlock. The number at the end of the last name is how many
    // songs are owned with this one counted, here 1.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"spend_virtual_currency", "unlock_song", "unlock_song_1"}));
    EXPECT_EQ(test::ParamTexts(Events("spend_virtual_currency")[0])[3], (std::pair<std::string, std::string>{"source", "SongContent"}));
    EXPECT_EQ(test::ParamTexts(Events("unlock_song")[0]),
              (std::vector<std::pair<std::string, std::string>>{{"item_id", "Song-7"}, {"item_name", "Song 7"}}));
    // The numbered event carries no parameter list at all, as opposed to an empty one.
    EXPECT_FALSE(Events("unlock_song_1")[0].parameters.has_value());
    EXPECT_EQ(log_.count("Success"), 1);

    // Again: refused, and nothing else happens.
    record().gemCount = 30;
    // The balance is back at the full price, so the refusal can only come from ownership and not
    // from a lack of gems.
    EXPECT_EQ(Buy(Song(7, AContent::PricingModel::SpendGemToUnlock, 30.0f)), std::vector<Status>{Status::FailAlreadyPurchased});
    EXPECT_EQ(record().gemCount, 30);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(EventNames().size(), 3u);
    EXPECT_EQ(log_.count("FailAlreadyPurchased"), 1);
}

TEST_F(PurchaseSystemTest, TooFewGemsShowsTheNoticeAndChangesNothing) {
    auto& messages = Add<OnScreenMessagePresenter>();
    record().gemCount = 29;
    // One gem short of the price of 30, the closest balance that must still fail.
    EXPECT_EQ(Buy(Song(8, AContent::PricingModel::SpendGemToUnlock, 30.0f)), std::vector<Status>{Status::FailNotEnoughGem});
    EXPECT_EQ(record().gemCount, 29);
    EXPECT_TRUE(record().purchasedContents.empty());
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(messages.VisibleMessages(), std::vector<std::string>{"You don't have enough Gems!"});
    engine_.RunFor(3.1);  // the notice lasts three seconds
    EXPECT_TRUE(messages.VisibleMessages().empty());
}

// The status must not depend on a presenter being present; without one the notice text goes to the
// log instead.
TEST_F(PurchaseSystemTest, TooFewGemsWithNoScreenForNoticesStillFailsAndLogsTheNotice) {
    record().gemCount = 29;
    EXPECT_EQ(Buy(Song(8, AContent::PricingModel::SpendGemToUnlock, 30.0f)), std::vector<Status>{Status::FailNotEnoughGem});
    EXPECT_EQ(record().gemCount, 29);
    EXPECT_EQ(log_.count("FailNotEnoughGem"), 1);
    EXPECT_EQ(log_.count("You don't have enough Gems!"), 1) << LogText();
    EXPECT_TRUE(engine_.FindObjectsOfType<OnScreenMessagePresenter>(true).empty()) << "no screen is made for it";
}

TEST_F(PurchaseSystemTest, ARevivePaysEveryTimeAndIsNeverOwned) {
    record().gemCount = 25;
    // The price comes from the settings. From 25 gems two revives leave 5, so each costs 10 and
    // the third cannot be paid.
    const auto revive = std::make_shared<ReviveByGem>(static_cast<float>(GameSetting::Instance()->requiredGemToRevive));
    EXPECT_EQ(Buy(revive), std::vector<Status>{Status::Success});
    EXPECT_EQ(Buy(revive), std::vector<Status>{Status::Success});
    EXPECT_EQ(Buy(revive), std::vector<Status>{Status::FailNotEnoughGem});
    EXPECT_EQ(record().gemCount, 5);
    // Were a revive recorded as owned, the second purchase would have failed with
    // FailAlreadyPurchased.
    EXPECT_TRUE(record().purchasedContents.empty());
    EXPECT_EQ(announced.size(), 2u);  // announced, but not a song: no unlock events
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"spend_virtual_currency", "spend_virtual_currency"}));
    EXPECT_EQ(test::ParamTexts(Events("spend_virtual_currency")[0])[2], (std::pair<std::string, std::string>{"item_id", "ReviveByGem"}));
}

TEST_F(PurchaseSystemTest, AVideoPurchaseWaitsForTheAdServiceOutcome) {
    auto& ads = Add<test::ScriptedAdsSystem>();
    auto statuses = std::make_shared<std::vector<Status>>();
    auto callback = [statuses](Status s, const std::optional<std::string>&) { statuses->push_back(s); };
    purchases().PurchaseContent(Song(3, AContent::PricingModel::WatchAdToUnlock), callback);
    EXPECT_EQ(ads.requests, 1);
    EXPECT_EQ(ads.lastRewardType, RewardType::Custom);
    EXPECT_TRUE(statuses->empty());  // still open
    ads.Finish(false);
    EXPECT_EQ(*statuses, std::vector<Status>{Status::FailNotHaveAnyAdsToWatch});
    EXPECT_TRUE(record().purchasedContents.empty());
    EXPECT_TRUE(EventNames().empty());

    // The failed video left nothing owned, so the same song can be requested again.
    purchases().PurchaseContent(Song(3, AContent::PricingModel::WatchAdToUnlock), callback);
    ads.Finish(true);
    EXPECT_EQ(statuses->back(), Status::Success);
    EXPECT_EQ(record().purchasedContents.count("Song-3"), 1u);
    // No spend event, since a video costs no gems, and nothing from the failed first attempt.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"unlock_song", "unlock_song_1"}));
}

// A gem pack of the shop pays its gems once its price is paid (here a video), every time it is
// bought, and before it is announced; a video not watched pays nothing.
TEST_F(PurchaseSystemTest, AGemPackPaysItsGemsEachTimeItIsBought) {
    auto& ads = Add<test::ScriptedAdsSystem>();
    auto pack = std::make_shared<ShopContent>();
    pack->storeProductID = "gem_pack_20";
    pack->gemCount = 20;
    pack->contentType = ShopContent::ContentType::GemPack;
    pack->pricingModel = AContent::PricingModel::WatchAdToUnlock;
    // Keeps the pack out of the owned contents; otherwise the third purchase would be refused as
    // already made.
    pack->isOneTimeBuy = false;
    record().gemCount = 5;
    // Records the balance at the moment of each announcement: 5 + 20 = 25, then 45. Paying after
    // the announcement would give 5 and 25 instead.
    std::vector<int> balanceWhenAnnounced;
    purchases().OnContentPurchased.AddListener([&](const AContent&) { balanceWhenAnnounced.push_back(record().gemCount); });
    const auto buy = [&](bool watched) {
        // No callback is given, so the flow has to cope with an empty one on success and on
        // failure.
        purchases().PurchaseContent(pack, {});
        ads.Finish(watched);
    };
    buy(true);
    buy(false);
    buy(true);
    EXPECT_EQ(record().gemCount, 45);
    EXPECT_EQ(balanceWhenAnnounced, (std::vector<int>{25, 45}));
    EXPECT_TRUE(record().purchasedContents.empty());
}

TEST_F(PurchaseSystemTest, WithoutAnAdNetworkAVideoPurchaseFailsAtOnceWithTheNotice) {
    auto& messages = Add<OnScreenMessagePresenter>();
    // No ad service is added in this test, so the failure arrives within the call and Buy already
    // returns it.
    EXPECT_EQ(Buy(Song(3, AContent::PricingModel::WatchAdToUnlock)), std::vector<Status>{Status::FailNotHaveAnyAdsToWatch});
    EXPECT_EQ(messages.VisibleMessages(), std::vector<std::string>{"Video Ads is not available right now, please try again later."});
    EXPECT_EQ(log_.count("ShowRewardVideo Failed with Callback"), 1);
    EXPECT_TRUE(record().purchasedContents.empty());
}

TEST_F(PurchaseSystemTest, AnUnknownPricingModelFails) {
    // The cast makes a value that the purchase flow has no case for; it must end in a status and
    // must not count as free.
    EXPECT_EQ(Buy(Song(9, static_cast<AContent::PricingModel>(3))), std::vector<Status>{Status::FailUnknown});
    EXPECT_TRUE(record().purchasedContents.empty());
    EXPECT_EQ(log_.count("FailUnknown"), 1);
}

TEST_F(PurchaseSystemTest, CharactersUnlockNoSongEventsAndSongCountsIncludeStoredSongs) {
    auto character = std::make_shared<CharacterContent>();
    character->characterID = 2;
    // Bought with the default pricing of a character; the empty event list below shows that no
    // gems were spent on it.
    EXPECT_EQ(Buy(character), std::vector<Status>{Status::Success});
    EXPECT_EQ(record().purchasedContents.count("Character-2"), 1u);
    EXPECT_TRUE(EventNames().empty());

    // Two songs owned from an earlier run, read back as plain contents.
    record().purchasedContents["Song-1"] = std::make_shared<AContent>();
    record().purchasedContents["Song-2"] = std::make_shared<AContent>();
    EXPECT_EQ(Buy(Song(5, AContent::PricingModel::Free)), std::vector<Status>{Status::Success});
    // Two stored songs and the new one make 3. The stored ones are plain contents, so they have to
    // be counted by their "Song-" keys and not by type, and the owned character must not be
    // counted.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"unlock_song", "unlock_song_3"}));
    // Ownership goes by content ID: a newly built song with ID 1 matches the stored entry although
    // the objects and their types differ.
    EXPECT_TRUE(purchases().HasPurchased(*Song(1, AContent::PricingModel::Free)));
    EXPECT_FALSE(purchases().HasPurchased(*Song(4, AContent::PricingModel::Free)));
}

// The missing ID surfaces as an exception and not as a status. Contents read back from a saved
// record are plain ones too, so they can prove ownership but cannot be passed in to be bought.
TEST_F(PurchaseSystemTest, APlainContentHasNoIdToBuyBy) {
    EXPECT_THROW(Buy(std::make_shared<AContent>()), std::logic_error);
}

}  // namespace
}  // namespace rr
