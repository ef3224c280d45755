// The loading order: which loader starts when, the progress it reports, and the one completion.
// Every loader is replaced by a stand-in derived from it that completes when the test says so.

#include "game/app/DependenciesAwaitor.h"
#include "game/app/FirebaseFetcher.h"
#include "game/app/FirebaseManager.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/GachaSystem.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/JsonFileDatabase.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopData.h"
#include "game/data/SpriteDatabase.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace rr {
namespace {

using Journal = std::vector<std::string>;

/// A loader of role Base that writes "start <role>" when started and completes on Complete(), or
/// at once (inside DoStuff) when `immediate` is set, or throws when `fails` is set.
template <class Base>
class ManualLoader final : public Base {
    RR_COMPONENT(ManualLoader)
public:
    Journal* journal = nullptr;
    bool immediate = false;
    bool fails = false;
    IDependency::OnCompleted pending;

    void DoStuff(IDependency::OnCompleted onCompleted) override {
        journal->push_back("start " + std::string(Base::kTypeName));
        // Thrown after the journal entry but before the callback is kept, so a failed loader has a
        // start line and yet started() stays false.
        if (fails) throw std::runtime_error("no disk");
        // Stored before Complete() can run, as Complete() calls it.
        pending = std::move(onCompleted);
        if (immediate) Complete();
    }
    // Stays true after completion, because Complete() does not clear the callback. That also lets
    // a test complete the same loader twice.
    bool started() const { return static_cast<bool>(pending); }
    // Needs DoStuff to have run first. The journal line is written before the callback, so loaders
    // started from within it appear after their cause.
    void Complete() {
        journal->push_back("done " + std::string(Base::kTypeName));
        pending(*this);
    }
};

class DependenciesAwaitorTest : public test::DataFixture {
protected:
    template <class Base>
    ManualLoader<Base>& Stand(bool immediate = false) {
        auto& loader = Add<ManualLoader<Base>>();
        loader.journal = &journal;
        loader.immediate = immediate;
        return loader;
    }
    /// Every loader a stand-in; the fetcher too unless `realFetcher`.
    void StandInAll(bool immediate = false, bool realFetcher = false) {
        json = &Stand<JsonFileDatabase>(immediate);
        templates = &Stand<ObjectTemplateDatabase>(immediate);
        animations = &Stand<AnimationDatabase>(immediate);
        sprites = &Stand<SpriteDatabase>(immediate);
        if (!realFetcher) fetcher = &Stand<FirebaseFetcher>(immediate);
        mapSettings = &Stand<MapSettingDatabase>(immediate);
        shop = &Stand<ShopData>(immediate);
        gacha = &Stand<GachaSystem>(immediate);
        settings = &Stand<GameSettingLoader>(immediate);
        player = &Stand<PlayerData>(immediate);
    }
    // The listeners are attached before the first frame, when the awaitor starts its work, so no
    // report is missed. The tests put the loaders in place before calling this.
    DependenciesAwaitor& Awaitor() {
        auto& awaitor = Add<DependenciesAwaitor>();
        awaitor.OnDependenciesProgress.AddListener([this](float p) { progress.push_back(p); });
        awaitor.OnAllDependenciesCompleted.AddListener([this] { ++completions; });
        return awaitor;
    }
    /// Runs frames until the next progress report.
    void NextReport() {
        // Only a report made after this call counts; one already in the list does not satisfy the
        // wait.
        const std::size_t n = progress.size();
        ASSERT_TRUE(engine_.RunUntil([&] { return progress.size() > n; }, 60));
    }

    Journal journal;
    std::vector<float> progress;
    int completions = 0;
    ManualLoader<JsonFileDatabase>* json = nullptr;
    ManualLoader<ObjectTemplateDatabase>* templates = nullptr;
    ManualLoader<AnimationDatabase>* animations = nullptr;
    ManualLoader<SpriteDatabase>* sprites = nullptr;
    ManualLoader<FirebaseFetcher>* fetcher = nullptr;
    ManualLoader<MapSettingDatabase>* mapSettings = nullptr;
    ManualLoader<ShopData>* shop = nullptr;
    ManualLoader<GachaSystem>* gacha = nullptr;
    ManualLoader<GameSettingLoader>* settings = nullptr;
    ManualLoader<PlayerData>* player = nullptr;
};

// Progress is completed over started loaders, and the divisor grows as loaders start, so the
// fraction can fall. Four start at once: 0/4. JsonFileDatabase done starts the fetcher: 1/5 = 0.2.
// After four are done it is 4/5, but the fetcher's completion starts four more: 5/9. The map
// settings start the player data: 6/10, and from there it rises to 10/10.
TEST_F(DependenciesAwaitorTest, StartsEachLoaderWhenWhatItNeedsIsDoneAndReportsTheFraction) {
    StandInAll();
    Awaitor();
    EXPECT_TRUE(journal.empty());  // nothing before the first frame
    NextReport();
    EXPECT_EQ(journal, (Journal{"start JsonFileDatabase", "start ObjectTemplateDatabase", "start AnimationDatabase",
                                "start SpriteDatabase"}));
    // One loader done per check, in an order that keeps every dependency satisfied.
    const std::vector<std::function<void()>> steps = {
        [&] { json->Complete(); },     [&] { templates->Complete(); }, [&] { animations->Complete(); },
        [&] { sprites->Complete(); },  [&] { fetcher->Complete(); },   [&] { mapSettings->Complete(); },
        [&] { shop->Complete(); },     [&] { gacha->Complete(); },     [&] { settings->Complete(); },
        [&] { player->Complete(); }};
    for (const auto& step : steps) {
        step();
        NextReport();
    }
    const std::vector<float> expected = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 5.0f / 9.0f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(progress[i], expected[i]) << i;
    EXPECT_EQ(completions, 1);
    // A dependent loader's start follows directly on the completion it waited for, because it
    // happens inside the completion callback and not at the next check.
    EXPECT_EQ(journal, (Journal{"start JsonFileDatabase", "start ObjectTemplateDatabase", "start AnimationDatabase",
                                "start SpriteDatabase", "done JsonFileDatabase", "start FirebaseFetcher",
                                "done ObjectTemplateDatabase", "done AnimationDatabase", "done SpriteDatabase",
                                "done FirebaseFetcher", "start MapSettingDatabase", "start ShopData", "start GachaSystem",
                                "start GameSettingLoader", "done MapSettingDatabase", "start PlayerData", "done ShopData",
                                "done GachaSystem", "done GameSettingLoader", "done PlayerData"}));
}

// Of the loaders completed here, none stands in for the map settings: PlayerData has to hold back
// for as long as they are open.
TEST_F(DependenciesAwaitorTest, PlayerDataWaitsForTheMapSettingsEvenWhenAllElseIsDone) {
    StandInAll();
    DependenciesAwaitor& awaitor = Awaitor();
    engine_.RunFrame();
    json->Complete();
    templates->Complete();
    animations->Complete();
    sprites->Complete();
    fetcher->Complete();
    shop->Complete();
    gacha->Complete();
    settings->Complete();
    engine_.RunFor(2.0);
    EXPECT_FALSE(player->started());
    // Counts the loaders started so far, which is all ten but PlayerData.
    EXPECT_EQ(awaitor.nbDependencies(), 9);
    EXPECT_EQ(completions, 0);
    mapSettings->Complete();
    // No frame runs in between, so the start has to come from the completion itself.
    EXPECT_TRUE(player->started());
    player->Complete();
    NextReport();
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(DependenciesAwaitorTest, LoadersThatFinishAtOnceCompleteTheLoadingInTheFirstCheck) {
    StandInAll(/*immediate=*/true);
    DependenciesAwaitor& awaitor = Awaitor();
    engine_.RunFrame();
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(awaitor.nbDependencies(), 10);
    EXPECT_EQ(awaitor.nbCompletedDependencies(), 10);
    engine_.RunFor(1.0);
    EXPECT_EQ(progress.size(), 1u);  // the watch has ended
    EXPECT_EQ(completions, 1);
}

// The fetch ends before the awaitor exists, so the fetcher must remember the event and complete as
// soon as it is started.
TEST_F(DependenciesAwaitorTest, AFetchThatHasEndedCompletesAtOnceAndStartsTheDependentLoaders) {
    StandInAll(false, /*realFetcher=*/true);
    FirebaseManager& firebase = Service<FirebaseManager>();
    firebase.dependencyStatus = FirebaseManager::DependencyStatus::Available;
    firebase.enableFirebaseRemoteConfig = true;
    Service<FirebaseFetcher>();  // listening from now on
    FirebaseManager::onRemoteConfigFetchComplete.Invoke(false);  // a faulted fetch counts as ended too
    Awaitor();
    engine_.RunFrame();
    // Drops the four starts of the first frame, leaving only what the next completion sets off.
    journal.clear();
    json->Complete();
    // The real fetcher writes nothing to the journal, so its step shows only through the four
    // loaders that start after it.
    EXPECT_EQ(journal, (Journal{"done JsonFileDatabase", "start MapSettingDatabase", "start ShopData",
                                "start GachaSystem", "start GameSettingLoader"}));
}

// The fetcher has started by the time the JSON files are done but stays open until the event
// arrives. Its dependents then start within Invoke, without another frame.
TEST_F(DependenciesAwaitorTest, AFetchThatEndsLaterCompletesFromTheListenerOnce) {
    StandInAll(false, /*realFetcher=*/true);
    FirebaseManager& firebase = Service<FirebaseManager>();
    firebase.dependencyStatus = FirebaseManager::DependencyStatus::Available;
    firebase.enableFirebaseRemoteConfig = true;
    DependenciesAwaitor& awaitor = Awaitor();
    engine_.RunFrame();
    json->Complete();
    engine_.RunFor(1.0);
    EXPECT_FALSE(mapSettings->started());
    FirebaseManager::onRemoteConfigFetchComplete.Invoke(true);
    EXPECT_TRUE(mapSettings->started());
    FirebaseManager::onRemoteConfigFetchComplete.Invoke(true);  // another end changes nothing
    // Four loaders at the start, the fetcher and its four dependents make 9; the two completed are
    // the JSON files and the fetcher.
    EXPECT_EQ(awaitor.nbDependencies(), 9);
    EXPECT_EQ(awaitor.nbCompletedDependencies(), 2);
}

// No remote service is set up here, so no fetch will end. The fetcher must complete by itself or
// the loaders behind it would wait for ever; the log line records the fallback.
TEST_F(DependenciesAwaitorTest, WithoutRemoteServicesTheFetchStepCompletesAtOnce) {
    StandInAll(false, /*realFetcher=*/true);
    Awaitor();
    engine_.RunFrame();
    json->Complete();
    EXPECT_TRUE(mapSettings->started());
    EXPECT_EQ(log_.count("RemoteConfig is not available: the built-in defaults are in force"), 1);
}

// The exception is caught for the one loader, so those started after it still run. It remains
// counted as started: 9 of 10 gives 0.9, and the final completion does not fire.
TEST_F(DependenciesAwaitorTest, ALoaderThatThrowsNeverCompletesButTheOthersGoOn) {
    StandInAll(/*immediate=*/true);
    shop->fails = true;
    DependenciesAwaitor& awaitor = Awaitor();
    engine_.RunFor(2.0);
    EXPECT_EQ(log_.count("ShopData failed and will not complete: no disk"), 1);
    // The player data needs the map settings but not the shop, so it starts all the same.
    EXPECT_TRUE(gacha->started() && settings->started() && player->started());
    EXPECT_EQ(awaitor.nbDependencies(), 10);
    EXPECT_EQ(awaitor.nbCompletedDependencies(), 9);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
}

// Counting the repeat would put the fraction too high and start the fetcher a second time.
TEST_F(DependenciesAwaitorTest, ASecondCompletionOfOneLoaderIsIgnored) {
    StandInAll();
    DependenciesAwaitor& awaitor = Awaitor();
    engine_.RunFrame();
    json->Complete();
    json->Complete();
    EXPECT_EQ(log_.count("JsonFileDatabase reported its completion again; ignored"), 1);
    EXPECT_EQ(awaitor.nbDependencies(), 5);  // the fetcher was started once
    EXPECT_EQ(awaitor.nbCompletedDependencies(), 1);
}

}  // namespace
}  // namespace rr
