#pragma once
// The whole game as a new player meets it, scripted through the input alone: the loading opens the
// level of the current song (a new player), the autopilot plays it through, the reward wheel's free
// spin pays a prize, "No thanks" leads to the result screen, whose Home button leads home; there the player scrolls the song list to Drunken Sailor, buys it with
// gems and plays it; back home, opens the character screen, taps a character too dear for them (the
// toast says so), chooses Juno and closes the screen (Juno dances), takes the free gems a video
// pays (the gems fly to the counter), and in the shop gets a pouch of gems for a video.
// Every tap goes through a real UiInput hit test at the element's place on the screen (UiTaps).
// The same script runs headless and in a window; `moment` is told the name of each moment worth a
// picture ("wheel-spinning", "wheel-stopped", "result", "home", "home-scrolled", "character", "toast", "gem-burst",
// "shop") while it is on screen.

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/app/GameStartup.h"
#include "game/core/SingletonMono.h"
#include "game/data/CharacterContent.h"
#include "game/data/PlayerData.h"
#include "game/devtools/AutoPilot.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/HomeScene.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/sim/SimAdNetwork.h"
#include "game/ui/ads/AdCardPresenter.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gems/AccountGemPresenter.h"
#include "game/ui/gems/VFXGemSplitter.h"
#include "game/ui/home/HomeCharacterPresenter.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"
#include "tests/support/SimulatedAdNetwork.h"
#include "tests/support/UiTaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace rr::test {

class WholeGameScript {
public:
    using Moment = std::function<void(const std::string&)>;
    /// Told true when the autopilot takes over for a level and false when the level is over.
    using LevelHook = std::function<void(bool playing)>;

    WholeGameScript(engine::Engine& engine, std::shared_ptr<engine::ScriptedInput> input, Moment moment = {},
                    LevelHook level = {})
        : engine_(engine), input_(std::move(input)), taps_(engine, *input_), moment_(std::move(moment)),
          level_(std::move(level)) {}

    /// What the player had at the end.
    struct Outcome {
        int gems = 0;
        int currentSongID = 0;
        int currentCharacterID = 0;
        bool ownsDrunkenSailor = false;
        int songsCompleted = 0;
    };

    void Run() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_EQ(engine_.scenes().activeScene().name, scenes::kGameplaySceneName) << "a new player starts in the level";
        ASSERT_NO_FATAL_FAILURE(PlayTheLevelThrough());
        ASSERT_NO_FATAL_FAILURE(GoHomeFromTheResult());
        Show("home");

        ASSERT_NO_FATAL_FAILURE(ScrollToAndBuyDrunkenSailor());
        ASSERT_NO_FATAL_FAILURE(PlayTheLevelThrough());
        EXPECT_EQ(Player().currentSongPlayData->songContent->songID, 4);
        ASSERT_NO_FATAL_FAILURE(GoHomeFromTheResult());

        ASSERT_NO_FATAL_FAILURE(ChooseJuno());
        ASSERT_NO_FATAL_FAILURE(TakeTheFreeGems());
        ASSERT_NO_FATAL_FAILURE(OpenAndCloseTheShop());
        seen_ = Seen();
        engine_.Quit();  // the player closes the game: the record is saved
    }

    /// What the game held just before it quit.
    const Outcome& outcome() const { return seen_; }

    static constexpr const char* kHeader = "HomeCanvas/SongList/Content/HeaderCell";

private:
    static Outcome Seen() {
        const PlayerData& player = Player();
        Outcome o;
        o.gems = player.playerRecord.gemCount;
        o.currentSongID = player.playerRecord.currentSongID;
        o.currentCharacterID = player.playerRecord.currentCharacterID;
        o.ownsDrunkenSailor = player.playerRecord.purchasedContents.count("Song-4") > 0;
        o.songsCompleted = player.playerRecord.numberOfSongCompleted;
        return o;
    }

    static PlayerData& Player() { return *SingletonMono<PlayerData>::Instance(); }

    void Show(const std::string& name) {
        if (moment_) moment_(name);
    }

    bool RunUntil(const std::function<bool()>& condition, int maxFrames) { return engine_.RunUntil(condition, maxFrames); }

    void Start() {
        engine_.SetInputSource(input_);
        // A simulated ad network that always fills, so that the free gems' video comes.
        SimAdSettings settings;
        settings.fill_rate = 1.0;
        settings.fail_show_rate = 0.0;
        settings.load_seconds = 0.0;
        settings.video_seconds = 1.0;
        network_ = UseSimulatedAdNetwork(engine_, settings);
        startup_ = std::make_unique<GameStartup>(engine_, scenes::RegisterGameScenes);
        ASSERT_TRUE(startup_->Start()) << startup_->error();
        // The player watches the video to its end.
        for (AdCardPresenter* card : engine_.FindObjectsOfType<AdCardPresenter>(true)) card->autoWatch = true;
    }

    // The autopilot plays the level from its first touch to its end; the player watches the reward
    // wheel's free spin, taps "No thanks" once it takes taps, and the result screen shows.
    void PlayTheLevelThrough() {
        ASSERT_TRUE(RunUntil([] { return scenes::CurrentComposer() && scenes::CurrentComposer()->composed(); }, 60 * 20));
        const int gemsBefore = Player().playerRecord.gemCount;
        AutoPilotSettings perfect;
        if (level_) level_(true);
        engine_.SetInputSource(std::make_shared<AutoPilot>(perfect));
        const auto ui = [] {
            GameplayComposer* c = scenes::CurrentComposer();
            return c ? c->gamePresenter : nullptr;
        };
        const auto shown = [](const engine::Component* part) { return part && part->gameObject().activeInHierarchy(); };
        const bool ended = RunUntil(
            [&] { return ui() && (shown(ui()->gachaPresenter.get()) || shown(ui()->endGamePresenter.get())); }, 60 * 300);
        engine_.SetInputSource(input_);
        if (level_) level_(false);
        engine_.RunFrame();  // the autopilot's finger lifts; the next touch is a new one
        ASSERT_TRUE(ended) << "the level never reached its end";
        EXPECT_EQ(scenes::CurrentComposer()->state(), GameplayComposer::State::EndSong) << "the perfect autopilot wins";

        const GachaPresenter* wheel = ui()->gachaPresenter.get();
        ASSERT_TRUE(shown(wheel)) << "a win opens the reward wheel";
        ASSERT_TRUE(RunUntil([&] { return wheel->spinning(); }, 60 * 5)) << "the free spin starts by itself";
        engine_.RunFrames(60);
        Show("wheel-spinning");
        ASSERT_TRUE(RunUntil([&] { return !wheel->spinning(); }, 60 * 10));
        EXPECT_GT(Player().playerRecord.gemCount, gemsBefore) << "the wheel paid its prize";
        engine_.RunFrames(60 * 2 + 30);  // the gems have flown in and the buttons are back
        Show("wheel-stopped");
        ASSERT_TRUE(taps_.Tap("GameCanvas/GachaPresenter/CancelButton"));
        ASSERT_TRUE(RunUntil([&] { return shown(ui()->endGamePresenter.get()); }, 60 * 5));
        engine_.RunFrames(30);
        Show("result");
    }

    void GoHomeFromTheResult() {
        ASSERT_TRUE(taps_.Tap("GameCanvas/EndGamePresenter/HomeButton"));
        ASSERT_TRUE(RunUntil([this] { return engine_.scenes().activeScene().name == scenes::kHomeSceneName && taps_.Find(kHeader); },
                             60 * 10));
        // The cover has gone: the current song's cell takes taps.
        ASSERT_TRUE(RunUntil([this] { return CoverDown(); }, 60 * 5));
    }

    bool CoverDown() {
        engine::GameObject* play = taps_.Find(std::string(kHeader) + "/PlayCurrentSong");
        return play && taps_.ButtonUnder(*play) == play->GetComponent<engine::Button>();
    }

    // Drags the list up, a finger's swipe at a time, until Drunken Sailor's cell shows whole; taps it.
    void ScrollToAndBuyDrunkenSailor() {
        const int gemsBefore = Player().playerRecord.gemCount;
        engine::ScrollList* list = engine_.FindObjectOfType<engine::ScrollList>();
        ASSERT_NE(list, nullptr);
        const glm::vec2 screen{engine_.input().screenWidth(), engine_.input().screenHeight()};
        const char* cell = "HomeCanvas/SongList/Content/SongCell4/Card";
        // At least one swipe: on a tall screen the whole list may be in sight already.
        for (int swipe = 0; swipe < 10 && (swipe == 0 || !FullyShown(cell)); ++swipe) {
            // Window pixels count up from the bottom: the finger pushes the list up.
            taps_.Drag({screen.x * 0.5f, screen.y * 0.3f}, {screen.x * 0.5f, screen.y * 0.6f}, 15);
            engine_.RunFrames(60);  // the list runs on and settles
        }
        ASSERT_TRUE(FullyShown(cell)) << "Drunken Sailor's cell never came into sight";
        if (list->maxScrollPosition() > 0.0f) {
            EXPECT_GT(list->scrollPosition(), 0.0f);
        }
        Show("home-scrolled");
        ASSERT_TRUE(taps_.Tap(cell));
        ASSERT_TRUE(RunUntil([this] { return engine_.scenes().activeScene().name == scenes::kGameplaySceneName; }, 60 * 5));
        EXPECT_EQ(Player().playerRecord.gemCount, gemsBefore - 60) << "Drunken Sailor costs 60 gems";
        EXPECT_EQ(Player().currentSongPlayData->songContent->songID, 4);
    }

    // The element shows whole inside the screen (the list's viewport is the screen below the top).
    bool FullyShown(const std::string& path) {
        engine::GameObject* object = taps_.Find(path);
        if (!object) return false;
        const glm::vec2 at = taps_.PixelOf(*object);
        return at.y > 0.15f * static_cast<float>(engine_.input().screenHeight()) &&
               at.y < 0.85f * static_cast<float>(engine_.input().screenHeight()) &&
               taps_.ButtonUnder(*object) == object->GetComponent<engine::Button>();
    }

    void ChooseJuno() {
        auto* characters = SelectCharacterViewController::Instance();
        ASSERT_NE(characters, nullptr);
        ASSERT_TRUE(taps_.Tap(std::string(kHeader) + "/CanvasCharacter/Character"));
        engine_.RunFrames(10);
        Show("character");
        // Taro costs 300 gems: too dear; the toast says so and nothing changes.
        const int before = Player().playerRecord.currentCharacterID;
        const std::string grid = "HomeCanvas/SelectCharacterScreen/Panel/Grid/Content/";
        ASSERT_TRUE(taps_.Tap(grid + "Row 4 to 7/Cell 3"));
        EXPECT_EQ(Player().playerRecord.currentCharacterID, before);
        auto* messages = SingletonMono<OnScreenMessagePresenter>::Instance();
        ASSERT_NE(messages, nullptr);
        ASSERT_FALSE(messages->VisibleMessages().empty());
        EXPECT_EQ(messages->VisibleMessages().back(), "You don't have enough Gems!");
        engine_.RunFrames(20);  // the toast has grown and is rising
        Show("toast");

        ASSERT_TRUE(taps_.Tap(grid + "Row 0 to 3/Cell 1"));  // Juno, free
        EXPECT_EQ(Player().playerRecord.currentCharacterID, 1);
        ASSERT_TRUE(taps_.Tap("HomeCanvas/SelectCharacterScreen/Panel/Header/CloseButton"));
        EXPECT_FALSE(characters->canvasGroup->interactable);
        HomeCharacterPresenter* stage = HomeCharacterPresenter::Instance();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->currentCharacter(), nullptr);
        EXPECT_EQ(stage->currentCharacter()->characterID, 1);
        ASSERT_NE(stage->currentCharacterModel(), nullptr);
        EXPECT_TRUE(stage->currentCharacterModel()->activeInHierarchy());
    }

    void TakeTheFreeGems() {
        const int before = Player().playerRecord.gemCount;
        auto* counter = engine_.FindObjectOfType<AccountGemPresenter>();
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(taps_.Tap(std::string(kHeader) + "/CanvasGem/FreeGems"));
        ASSERT_TRUE(RunUntil([&] { return Player().playerRecord.gemCount == before + 20; }, 60 * 10)) << "the video paid nothing";
        // The burst: the gems fly out and back to the counter, which counts them in.
        auto* splitter = SingletonMono<VFXGemSplitter>::Instance();
        ASSERT_TRUE(RunUntil([&] { return splitter->liveGems() == 20; }, 60 * 3));
        engine_.RunFrames(30);  // out, about to turn back
        EXPECT_EQ(counter->currentGem(), before);
        Show("gem-burst");
        ASSERT_TRUE(RunUntil([&] { return counter->currentGem() > before; }, 60 * 3));
        ASSERT_TRUE(RunUntil([&] { return counter->currentGem() == before + 20; }, 60 * 3));
        EXPECT_EQ(counter->txtGemCount->text, std::to_string(before + 20));
    }

    void OpenAndCloseTheShop() {
        auto* shop = engine_.FindObjectOfType<ShopScrollViewcontroller>(true);
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(taps_.Tap(std::string(kHeader) + "/CanvasCharacter/Shop"));
        EXPECT_TRUE(shop->canvasGroup->interactable);
        engine_.RunFrames(5);
        Show("shop");
        // The Pouch of Gems, for a video: its 20 gems reach the balance.
        const int before = Player().playerRecord.gemCount;
        ASSERT_TRUE(taps_.Tap("HomeCanvas/ShopScreen/Panel/List/Content/Item 0"));
        ASSERT_TRUE(RunUntil([&] { return Player().playerRecord.gemCount == before + 20; }, 60 * 10)) << "the pack paid nothing";
        engine_.RunFrames(120);  // the gems fly to the counter
        ASSERT_TRUE(taps_.Tap("HomeCanvas/ShopScreen/Panel/Header/CloseButton"));
        EXPECT_FALSE(shop->canvasGroup->interactable);
        EXPECT_TRUE(CoverDown()) << "back on the list, which takes taps";
    }

    engine::Engine& engine_;
    std::shared_ptr<engine::ScriptedInput> input_;
    UiTaps taps_;
    Moment moment_;
    LevelHook level_;
    std::unique_ptr<GameStartup> startup_;
    engine::ScopedConnection network_;
    Outcome seen_;
};

}  // namespace rr::test
