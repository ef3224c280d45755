// The revive offer on its own: the delayed cancel button, the countdown, the video and gem ways to
// revive with what they leave behind when they fail, and what they write for the revive report.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/NoticeService.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

using engine::GameObject;

/// An ad service whose rewarded videos the test answers, and whose readiness it sets.
class AnsweredAds final : public AdsSystem {
    RR_COMPONENT(AnsweredAds)
public:
    bool ready = true;
    std::vector<RewardType> asked;
    std::function<void(bool)> pending;
    // Keeps the callback instead of calling it, so a test decides when the video ends and can
    // change the world in between. A second request replaces a callback still waiting.
    void DoWatchRewardAds(RewardType type, std::function<void(bool)> onCompleted) override {
        asked.push_back(type);
        pending = std::move(onCompleted);
    }
    bool IsRewardAdsReady() const override { return ready; }
    // Empties pending before the callback runs, so each request is answered at most once and a
    // request made from inside the callback is kept. Calling this with nothing pending invokes an
    // empty std::function, which throws.
    void Answer(bool earned) { std::exchange(pending, {})(earned); }
};

// Builds one offer at a time against a scripted ad service and counts what it raises. The ad
// service exists from construction, ahead of Build, and the same one serves every offer built in a
// test.
class RevivePresenterTest : public test::DataFixture {
protected:
    RevivePresenterTest() { ads = &Add<AnsweredAds>(); }

    /// Loads the settings and builds the offer (hidden, as in the level's screens).
    void Build(const std::string& settings = "{}") {
        // Settings go in before the offer exists, so the offer can only see the values of this
        // case.
        LoadGameSettings(settings);
        GameObject& root = GameObject::Create("RevivePresenter");
        // Inactive while its references are filled in, so the object is first activated by Show
        // with the buttons, texts and ring already in place.
        root.SetActive(false);
        revive = &root.AddComponent<RevivePresenter>();
        revive->btnReviveByAds = &Child<engine::Button>(root, "ReviveByAds");
        revive->btnReviveByGem = &Child<engine::Button>(root, "ReviveByGem");
        revive->btnCancel = &Child<engine::Button>(root, "Cancel");
        revive->txtReviveGemPrice = &Child<engine::Text>(root, "Price");
        revive->imgCountdown = &Child<engine::Image>(root, "Ring");
        revive->txtCountdown = &Child<engine::Text>(root, "Seconds");
        // Build does not zero these counters or the message list, so a test that builds several
        // offers has to reset the ones it checks.
        revive->OnPlayerReviveValidated.AddListener([this] { ++revives; });
        revive->OnPlayerReviveCanceled.AddListener([this] { ++cancels; });
        notices = NoticeService::OnNotice.AddListener([this](const std::string& text) { messages.push_back(text); });
    }

    template <class T>
    T& Child(GameObject& root, const char* name) {
        return GameObject::Create(name, &root.transform()).AddComponent<T>();
    }

    // Converts seconds to frames of 1/60 s, rounding to the nearest: 0.95 s gives 57 frames and
    // 0.1 s gives 6.
    void RunFor(double seconds) { engine_.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Reads the button's own flag, so the result does not depend on whether the offer around it is
    // shown.
    bool Shown(const engine::Ref<engine::Button>& button) const { return button->gameObject().activeSelf(); }
    PlayerRecord& record() { return Service<PlayerData>().playerRecord; }
    const MemoryDictionaryStorage& scene() { return Service<MemoryStorage>().scene; }

    AnsweredAds* ads = nullptr;
    RevivePresenter* revive = nullptr;
    int revives = 0;
    int cancels = 0;
    std::vector<std::string> messages;
    engine::ScopedConnection notices;
};

// The delay is the smaller of the offer duration and 2 s: a duration of 1 gives 1 s, a duration of
// 5 gives 2 s. Each case looks 0.05 s before and after that moment, for example at frames 57 and
// 63 for the 1 s delay.
TEST_F(RevivePresenterTest, TheCancelButtonAppearsAfterTheOfferDurationButNeverLaterThanTwoSeconds) {
    struct Case {
        int duration;
        double delay;
    };
    for (const Case c : {Case{1, 1.0}, Case{5, 2.0}}) {
        SCOPED_TRACE(c.duration);
        Build(R"({"miscReviveOfferDuration": )" + std::to_string(c.duration) + "}");
        revive->Show();
        EXPECT_FALSE(Shown(revive->btnCancel));
        RunFor(c.delay - 0.05);
        EXPECT_FALSE(Shown(revive->btnCancel));
        RunFor(0.1);
        EXPECT_TRUE(Shown(revive->btnCancel));
        revive->btnCancel->Click();
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(revives, 0);
        cancels = 0;
        Destroy(revive->gameObject());
        // Lets the destruction take effect before the next case builds its own offer.
        engine_.RunFrame();
    }
}

TEST_F(RevivePresenterTest, TheCountdownShowsWholeSecondsLeftThenStaysAtZeroWithTheOfferOpen) {
    Build();
    revive->Show();
    // (frames since shown, text): a second must be fully gone before the number drops.
    const std::pair<int, const char*> expected[] = {{0, "5"},   {30, "5"},  {59, "5"},  {61, "4"},  {119, "4"},
                                                    {121, "3"}, {181, "2"}, {241, "1"}, {299, "1"}, {301, "0"},
                                                    {325, "0"}, {600, "0"}, {1200, "0"}};
    int at = 0;
    for (const auto& [frame, text] : expected) {
        // The table holds frames since Show, so only the difference from the previous row is run.
        engine_.RunFrames(frame - at);
        at = frame;
        EXPECT_EQ(revive->txtCountdown->text, text) << "after " << frame << " frames";
    }
    // The counter stopped just past -0.5: the ring is empty and nothing closed the offer.
    EXPECT_LE(revive->reviveCounter(), RevivePresenter::kCounterEnd);
    // One frame is about 0.0167 s, so a counter that stops on first passing the end overshoots by
    // less than 0.02.
    EXPECT_GT(revive->reviveCounter(), RevivePresenter::kCounterEnd - 0.02f);
    EXPECT_FLOAT_EQ(revive->imgCountdown->fillAmount, 0.0f);
    EXPECT_TRUE(revive->isShown());
    EXPECT_EQ(revives + cancels, 0);
}

TEST_F(RevivePresenterTest, TheRingEmptiesInProportionToTheOfferDuration) {
    Build(R"({"miscReviveOfferDuration": 4})");
    revive->Show();
    EXPECT_FLOAT_EQ(revive->imgCountdown->fillAmount, 1.0f);
    // After 1 s of 4, 3/4 of the ring is left; after 3 s, 1/4.
    RunFor(1.0);
    EXPECT_NEAR(revive->imgCountdown->fillAmount, 0.75f, 0.01f);
    RunFor(2.0);
    EXPECT_NEAR(revive->imgCountdown->fillAmount, 0.25f, 0.01f);
}

TEST_F(RevivePresenterTest, TheVideoButtonIsOfferedOnlyWhileAVideoIsReady) {
    ads->ready = false;
    Build();
    revive->Show();
    EXPECT_FALSE(Shown(revive->btnReviveByAds));
    EXPECT_TRUE(Shown(revive->btnReviveByGem));
    revive->Hide();
    ads->ready = true;
    revive->Show();  // asked again on every show
    EXPECT_TRUE(Shown(revive->btnReviveByAds));
}

TEST_F(RevivePresenterTest, AFailedOrSkippedVideoLeavesTheOfferOpenAndAWatchedOneRevives) {
    Build();
    revive->Show();
    RunFor(1.5);
    revive->btnReviveByAds->Click();
    // Asserted, not just expected, because answering without a request would call an empty
    // function.
    ASSERT_EQ(ads->asked, std::vector<RewardType>{RewardType::Continue});
    EXPECT_EQ(scene().Load<std::string>(GameplayComposer::kReviveMethod, ""), "ads");
    // Method and time left are stored at the click, before the video's outcome is known: 5 - 1.5 =
    // 3.5 s. The tolerance is a little over one frame.
    EXPECT_NEAR(scene().Load<double>(GameplayComposer::kReviveSeconds, 0.0), 3.5, 0.02);
    ads->Answer(false);
    EXPECT_EQ(revives, 0);
    EXPECT_TRUE(revive->isShown());

    RunFor(1.0);  // the countdown goes on; the player tries again
    revive->btnReviveByAds->Click();
    // The second click overwrites the stored time: 3.5 - 1.0 = 2.5 s.
    EXPECT_NEAR(scene().Load<double>(GameplayComposer::kReviveSeconds, 0.0), 2.5, 0.02);
    ads->Answer(true);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(cancels, 0);
}

TEST_F(RevivePresenterTest, AVideoReportingBackAfterTheOfferIsGoneIsIgnored) {
    Build();
    revive->Show();
    revive->btnReviveByAds->Click();
    Destroy(revive->gameObject());
    engine_.RunFrame();
    ads->Answer(true);  // must not reach the destroyed offer
    EXPECT_EQ(revives, 0);
}

TEST_F(RevivePresenterTest, PayingWithGemsRevivesOnlyWhenThePlayerHasEnough) {
    struct Case {
        const char* settings;
        int gems;
        const char* label;
        bool revived;
        int gemsAfter;
    };
    // With the default price of 10, 9 gems are refused untouched and 25 leave 15. A balance equal
    // to the price is enough: 7 - 7 = 0.
    const Case cases[] = {
        {"{}", 9, "-10", false, 9},
        {"{}", 25, "-10", true, 15},
        {R"({"requiredGemToRevive": 7})", 7, "-7", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " with " + std::to_string(c.gems));
        Build(c.settings);
        record().gemCount = c.gems;
        messages.clear();
        revives = 0;
        revive->Show();
        EXPECT_EQ(revive->txtReviveGemPrice->text, c.label);
        RunFor(0.5);
        revive->btnReviveByGem->Click();
        // The choice is recorded for a refused payment too, so this holds in every case.
        EXPECT_EQ(scene().Load<std::string>(GameplayComposer::kReviveMethod, ""), "gem");
        EXPECT_NEAR(scene().Load<double>(GameplayComposer::kReviveSeconds, 0.0), 4.5, 0.02);
        EXPECT_EQ(revives, c.revived ? 1 : 0);
        EXPECT_EQ(record().gemCount, c.gemsAfter);
        EXPECT_TRUE(revive->isShown());  // the rebuild of the level, not the offer, takes it away
        const std::vector<std::string> expectedMessages =
            c.revived ? std::vector<std::string>{} : std::vector<std::string>{"You don't have enough Gems!"};
        EXPECT_EQ(messages, expectedMessages);
        Destroy(revive->gameObject());
        engine_.RunFrame();
    }
}

TEST_F(RevivePresenterTest, ASecondTapAfterTheReviveWasGrantedNeitherPaysNorRevivesAgain) {
    Build();
    // Enough for three payments, so a second tap is not stopped by lack of gems; 20 left at the
    // end means exactly one was taken.
    record().gemCount = 30;
    revive->Show();
    revive->btnReviveByGem->Click();
    revive->btnReviveByGem->Click();  // the same frame: the level is not rebuilt yet
    revive->btnReviveByAds->Click();
    // Past the 2 s cancel delay, so the cancel click below tests the granted state rather than a
    // button that has yet to appear.
    RunFor(2.5);
    revive->btnCancel->Click();
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(record().gemCount, 20);
    EXPECT_TRUE(ads->asked.empty());
    EXPECT_EQ(cancels, 0);
}

}  // namespace
}  // namespace rr
