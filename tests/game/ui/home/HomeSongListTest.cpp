// The home song list in the real home scene, opened by the real start-up for a returning player:
// the cells and what they show, and taps through the screen on songs and on the header's buttons,
// with the simulated ad network behind the videos.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/app/GameStartup.h"
#include "game/core/NoticeService.h"
#include "game/data/PlayerData.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/SongContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/HomeSceneBindings.h"
#include "game/services/AnalyticService.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/sim/SimAdNetwork.h"
#include "game/ui/home/HomeHeaderCellView.h"
#include "game/ui/home/HomeScrollViewController.h"
#include "game/ui/home/HomeSongCellView.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/SimulatedAdNetwork.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The shipped catalogue: 1 and 2 free, 3 by video, 4 and 5 by gems (60 and 90).
constexpr int kVideoSong = 3;
// Its price of 60 gems is what the too-few-gems test sets against a balance of 10. In the list a
// song's cell index equals its ID, because the header takes cell 0 and the songs follow in
// catalogue order.
constexpr int kGemSong = 4;

// Each test gets its own data folder and engine. OpenHome has to run before the helpers that read
// the player, the songs or the list, since start-up is what brings the home scene up. The members'
// declaration order matters: later ones use earlier ones and are destroyed before them.
class HomeSongList : public ::testing::Test {
protected:
    // The body can already use input_, because its default initializer runs before the constructor
    // body does.
    HomeSongList() : data_("home-list"), engine_(test::BuiltGameConfig(data_.path())) {
        input_->SetScreenSize(1080, 1920);
        engine_.SetInputSource(input_);
    }

    // Starts the game for a player who has completed a song; `shape` changes the record before
    // home opens. `videoFill` puts the simulated ad network behind the ad layer.
    void OpenHome(const std::function<void(PlayerData&)>& shape = {}, std::optional<double> videoFill = {}) {
        // Passing no value leaves the simulated network out altogether, while 0.0 installs it with
        // a fill rate of zero. The two are different setups.
        if (videoFill) {
            SimAdSettings settings;
            settings.fill_rate = *videoFill;
            settings.fail_show_rate = 0.0;
            settings.load_seconds = 0.2;
            settings.video_seconds = 1.0;
            // The network goes in before the game starts, and the returned connection is kept in a
            // member so that it outlasts this call.
            network_ = test::UseSimulatedAdNetwork(engine_, settings);
        }
        startup_ = std::make_unique<GameStartup>(engine_, scenes::RegisterGameScenes);
        // The listener stays registered with startup_ after OpenHome returns, so it takes its own
        // copy of shape instead of a reference to the parameter.
        startup_->OnLoadingCompleted.AddListener([shape] {
            PlayerData& player = *SingletonMono<PlayerData>::Instance();
            // Set before shape runs, so a test can still override it.
            player.playerRecord.numberOfSongCompleted = 1;
            if (shape) shape(player);
        });
        // A throw ends the whole test. The ASSERT below would merely return from this helper,
        // which is also why the helper has to return void.
        if (!startup_->Start()) throw std::runtime_error(startup_->error());
        ASSERT_EQ(engine_.scenes().activeScene().name, scenes::kHomeSceneName);
        engine_.RunFrames(30);  // the list lays its cells out, the cover is down
    }

    static PlayerData& Player() { return *SingletonMono<PlayerData>::Instance(); }
    static std::shared_ptr<SongPlayData> Song(int songID) {
        // Matches on the song's ID, not its place in the list: song 3 sits at position 2. An
        // unknown ID throws, so callers never get a null song.
        for (const auto& song : Player().listSongPlayData)
            if (song->songContent->songID == songID) return song;
        throw std::runtime_error("no song " + std::to_string(songID));
    }
    static int CurrentSongID() { return Player().currentSongPlayData->songContent->songID; }

    engine::ScrollList& List() {
        auto* list = engine_.FindObjectOfType<engine::ScrollList>();
        if (!list) throw std::runtime_error("the home scene has no list");
        return *list;
    }
    // A cell has a view only while the list shows it, so scroll to it and run a frame first. The
    // index must be that of a song cell, from 1 up: the header at 0 carries a different component,
    // and the result here is dereferenced unchecked.
    HomeSongCellView& CellShowing(int index) {
        engine::GameObject* view = List().ViewForCell(index);
        if (!view) throw std::runtime_error("cell " + std::to_string(index) + " is not shown");
        return *view->GetComponent<HomeSongCellView>();
    }
    // The object path UiTaps finds `object` by: its names from the canvas root down.
    static std::string PathOf(const engine::GameObject& object) {
        // Starts from the object's own name and puts each parent's name in front, so CloseButton
        // becomes Header/CloseButton, then Panel/Header/CloseButton, until an object without a
        // parent supplies the first name.
        std::string path = object.name();
        for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
            path = up->gameObject().name() + "/" + path;
        return path;
    }
    // Taps the cell showing song `songID`, scrolling it into sight first.
    void TapSong(int songID) {
        // Starts at 1 to skip the header. The frame after each scroll lets the list put a view on
        // the cell before CellShowing asks for it.
        for (int index = 1; index < List().cellCount(); ++index) {
            List().ScrollToCell(index);
            engine_.RunFrame();
            HomeSongCellView& cell = CellShowing(index);
            if (cell.songPlayedData->songContent->songID != songID) continue;
            ASSERT_TRUE(taps_.Tap(PathOf(cell.btnCell->gameObject())));
            return;
        }
        FAIL() << "no cell shows song " << songID;
    }
    bool RunUntilScene(std::string_view name, int frames = 600) {
        // Returns true as soon as the named scene is active, and false if that has not happened
        // within the given number of frames.
        return engine_.RunUntil([&] { return engine_.scenes().activeScene().name == name; }, frames);
    }
    // Joins the parameters of all events of this name into one list, in the order they were
    // logged. Comparing the whole list therefore also catches an event sent twice. An event
    // without parameters adds nothing, so an empty result cannot tell it from an event that was
    // never sent.
    static Params ParamsOf(const std::string& event) {
        Params out;
        for (const auto& e : AnalyticService::Instance()->localAnalytics()->EventsNamed(event))
            if (e.parameters)
                for (const auto& p : *e.parameters) out.emplace_back(p.key, ToText(p.value));
        return out;
    }
    // Reads the part's own switch, not whether its parents are on, so a part can count as shown
    // inside a hidden container. A missing part counts as hidden.
    static bool Shown(const engine::Component* part) { return part && part->gameObject().activeSelf(); }

    // Declared first so that it captures from before the engine is built until after it is gone.
    // Log counts in the tests therefore cover start-up too.
    engine::LogCapture log_;
    test::TempFolder data_;
    // Comes after data_, whose path its configuration needs, so the folder also outlives the
    // engine.
    engine::Engine engine_;
    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    // Holds on to engine_ and the input object, so both must be declared above it.
    test::UiTaps taps_{engine_, *input_};
    std::unique_ptr<GameStartup> startup_;
    // Last, so the network is disconnected first, while the start-up object and the engine still
    // exist.
    engine::ScopedConnection network_;
};

TEST_F(HomeSongList, TheHeaderComesFirstThenEverySongInCatalogueOrder) {
    OpenHome();
    engine::ScrollList& list = List();
    const auto& songs = Player().listSongPlayData;
    ASSERT_EQ(songs.size(), 5u);
    // One header and five songs.
    EXPECT_EQ(list.cellCount(), 6);
    ASSERT_NE(list.ViewForCell(0), nullptr);
    EXPECT_NE(list.ViewForCell(0)->GetComponent<HomeHeaderCellView>(), nullptr);

    // Cell heights are the templates'; the header is the tall one.
    const auto& source = *engine_.FindObjectOfType<HomeScrollViewController>();
    const float header = source.headerTemplate->gameObject().GetComponent<engine::RectTransform>()->rect().size().y;
    const float song = source.songTemplate->gameObject().GetComponent<engine::RectTransform>()->rect().size().y;
    EXPECT_GT(header, song);
    EXPECT_FLOAT_EQ(list.CellOffset(1), header);
    // Index 6 is one past the last cell, so its offset is the height of the whole list. That it
    // equals the header plus five songs shows there is no spacing between cells.
    EXPECT_FLOAT_EQ(list.CellOffset(6), header + 5 * song);

    list.ScrollToCell(3);
    engine_.RunFrame();
    // Compares pointers: the cell must hold the player's own song record, not an equal copy. Cell
    // 3 is songs[2] because of the header.
    EXPECT_EQ(CellShowing(3).songPlayedData, songs[2]);
    EXPECT_EQ(CellShowing(3).txtTitle->text, songs[2]->songContent->title);
}

TEST_F(HomeSongList, EachCellShowsItsSongsStateAndStars) {
    // Song 1 is made current and song 2 gets two stars. Song 3 gets two stars while still locked,
    // to separate having stars from showing them.
    OpenHome([](PlayerData& player) {
        player.currentSongPlayData = Song(1);
        player.playerRecord.songRecords[2].achievedStars = 2;
        player.playerRecord.songRecords[kVideoSong].achievedStars = 2;  // locked: no stars shown
    });
    // The loop below does not scroll, so cells 1 to 4 must all have views at once from this
    // position.
    List().ScrollToCell(1);
    engine_.RunFrame();
    // Each row switches on exactly one of the four tail images, and the loop checks the other
    // three are off. An empty subtitle or price means that its label must be hidden.
    const struct {
        int cell;
        bool headPlaying, tailCurrent, tailPlayable, tailVideo, tailGems, stars;
        std::vector<bool> starsOn;
        std::string subtitle, price;
    } cases[] = {
        {1, true, true, false, false, false, true, {false, false, false}, "", ""},
        {2, false, false, true, false, false, true, {true, true, false}, "", ""},
        {3, false, false, false, true, false, false, {true, true, false}, "Watch video to play", ""},
        {4, false, false, false, false, true, false, {false, false, false}, "Unlock with diamond to play", "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        HomeSongCellView& cell = CellShowing(c.cell);
        EXPECT_EQ(Shown(cell.imgHeadPlaying.get()), c.headPlaying);
        EXPECT_EQ(Shown(cell.imgHeadNormal.get()), !c.headPlaying);
        EXPECT_EQ(Shown(cell.imgTailPlayableCurrentSong.get()), c.tailCurrent);
        EXPECT_EQ(Shown(cell.imgTailPlayable.get()), c.tailPlayable);
        EXPECT_EQ(Shown(cell.imgTailWatchAdsToUnlock.get()), c.tailVideo);
        EXPECT_EQ(Shown(cell.imgTailSpendGemToUnlock.get()), c.tailGems);
        EXPECT_EQ(cell.goStars->activeSelf(), c.stars);
        ASSERT_EQ(cell.imgActiveStars.size(), 3u);
        // The star images are switched even where their container is off. For cell 3 goStars is
        // hidden, yet the first two stars still read as on, because Shown looks at each image's
        // own switch.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Shown(cell.imgActiveStars[i].get()), c.starsOn[i]) << i;
        EXPECT_EQ(Shown(cell.txtSubtitle.get()), !c.subtitle.empty());
        // What a hidden label still holds is left unchecked.
        if (!c.subtitle.empty()) {
            EXPECT_EQ(cell.txtSubtitle->text, c.subtitle);
        }
        EXPECT_EQ(Shown(cell.txtPrice.get()), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(cell.txtPrice->text, c.price);
        }
    }
}

TEST_F(HomeSongList, AViewThatShowedAVideoSongShowsAGemSongAsAGemSong) {
    OpenHome();
    List().ScrollToCell(3);
    engine_.RunFrame();
    HomeSongCellView& view = CellShowing(3);
    ASSERT_EQ(view.txtSubtitle->text, "Watch video to play");
    // Gives the same view another song by hand, as happens when a list reuses its views. The
    // refresh must switch off what the video song turned on as well as switch on the gem parts.
    view.songPlayedData = Song(kGemSong);
    view.RefreshCellView();
    EXPECT_EQ(view.txtSubtitle->text, "Unlock with diamond to play");
    EXPECT_FALSE(Shown(view.imgTailWatchAdsToUnlock.get()));
    EXPECT_TRUE(Shown(view.imgTailSpendGemToUnlock.get()));
    EXPECT_EQ(view.txtTitle->text, Song(kGemSong)->songContent->title);
}

TEST(HomeSongCellViewPrice, IsTheShortestTextOfTheNumber) {
    // As a float 0.1 is really about 0.100000001, so printing it in full would fail the third
    // case. The last case rules out an exponent form for round numbers.
    const std::pair<float, const char*> cases[] = {{30.0f, "30"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {1000.0f, "1000"}};
    for (const auto& [price, text] : cases) EXPECT_EQ(HomeSongCellView::PriceText(price), text) << price;
}

TEST_F(HomeSongList, TappingAnOwnedSongThatIsNotCurrentPlaysIt) {
    OpenHome([](PlayerData& player) { player.currentSongPlayData = Song(1); });
    // Song 2 is free and so already owned. The purchase answers FailAlreadyPurchased, and the
    // screen takes that answer as leave to play, not as a failure.
    TapSong(2);
    EXPECT_EQ(CurrentSongID(), 2);
    EXPECT_EQ(log_.count("On Buy Song Result: FailAlreadyPurchased Free True"), 1);
    // Taken from the record, so the expected event follows whatever play day the game works out.
    const std::string day = std::to_string(Player().playerRecord.PlayerPlayDay());
    // The count of 1 matches the completed song that OpenHome put in the record.
    EXPECT_EQ(ParamsOf("song_start"), (Params{{"song_id", "2"},
                                              {"song_title", "Ode to Joy"},
                                              {"unlock", "Free"},
                                              {"place", "list"},
                                              {"player_song_completed_count", "1"},
                                              {"play_day", day}}));
    EXPECT_EQ(ParamsOf("select_song"),
              (Params{{"song_title", "Ode to Joy"}, {"song_id", "2"}, {"status", "FailAlreadyPurchased"}}));
    ASSERT_TRUE(RunUntilScene(scenes::kGameplaySceneName));
    ASSERT_NE(scenes::CurrentComposer(), nullptr);
}

TEST_F(HomeSongList, TheHeadersCurrentSongCellPlaysTheCurrentSong) {
    OpenHome([](PlayerData& player) { player.currentSongPlayData = Song(2); });
    ASSERT_TRUE(taps_.Tap("HomeCanvas/SongList/Content/HeaderCell/PlayCurrentSong"));
    // Index 3 is the place parameter, fourth of the six that song_start carries. It is what tells
    // a start from the header apart from one in the list. With no event logged, at() throws and
    // the test fails.
    EXPECT_EQ(ParamsOf("song_start").at(3), (std::pair<std::string, std::string>{"place", "header"}));
    ASSERT_TRUE(RunUntilScene(scenes::kGameplaySceneName));
    EXPECT_EQ(CurrentSongID(), 2);
}

TEST_F(HomeSongList, ALockedVideoSongWatchedToTheEndIsOwnedAndStarts) {
    OpenHome({}, 1.0);
    // Loading takes 0.2 s in the simulated network, so the tap has to wait for it.
    engine_.RunFrames(60);  // the network has a video loaded
    TapSong(kVideoSong);
    ASSERT_TRUE(RunUntilScene(scenes::kGameplaySceneName, 60 * 10));
    EXPECT_TRUE(Player().playerRecord.purchasedContents.contains(Song(kVideoSong)->songContent->GetContentID()));
    EXPECT_EQ(CurrentSongID(), kVideoSong);
    // Here the status is Success, because the video bought the song, where an owned song reports
    // FailAlreadyPurchased.
    EXPECT_EQ(ParamsOf("select_song").back(), (std::pair<std::string, std::string>{"status", "Success"}));
}

TEST_F(HomeSongList, TooFewGemsShowsTheNoticeAndStaysHome) {
    OpenHome([](PlayerData& player) {
        player.playerRecord.gemCount = 10;
        player.currentSongPlayData = Song(1);
    });
    std::vector<std::string> notices;
    // The listener writes to notices by reference. The connection is declared after it and so is
    // dropped before the vector goes.
    engine::ScopedConnection listening = NoticeService::OnNotice.AddListener([&](const std::string& t) { notices.push_back(t); });
    TapSong(kGemSong);
    // Leaves time for a mistaken scene change or a second notice to turn up before the checks.
    engine_.RunFrames(60);
    EXPECT_EQ(notices, std::vector<std::string>{std::string(PurchaseSystem::kNotEnoughGemsMessage)});
    EXPECT_EQ(log_.count("TODO: Handle buy song failed FailNotEnoughGem"), 1);
    EXPECT_EQ(engine_.scenes().activeScene().name, scenes::kHomeSceneName);
    EXPECT_EQ(CurrentSongID(), 1);
    EXPECT_EQ(Player().playerRecord.gemCount, 10);
    EXPECT_TRUE(ParamsOf("song_start").empty());
}

TEST_F(HomeSongList, TheFreeGemsVideoPaysItsGemsOnceWatched) {
    OpenHome([](PlayerData& player) { player.playerRecord.gemCount = 5; }, 1.0);
    engine_.RunFrames(60);
    const std::string button = "HomeCanvas/SongList/Content/HeaderCell/CanvasGem/FreeGems";
    EXPECT_EQ(taps_.Get(button + "/Amount").GetComponent<engine::Text>()->text, "+20");
    ASSERT_TRUE(taps_.Tap(button));
    // Waits for the first change of the balance, whatever its size. The next line then checks the
    // amount: 5 + 20 = 25.
    ASSERT_TRUE(engine_.RunUntil([] { return Player().playerRecord.gemCount != 5; }, 60 * 10));
    EXPECT_EQ(Player().playerRecord.gemCount, 25);
    // More frames, so that a second payment for the same video would show.
    engine_.RunFrames(30);
    EXPECT_EQ(Player().playerRecord.gemCount, 25);  // paid once
    EXPECT_EQ(engine_.scenes().activeScene().name, scenes::kHomeSceneName);
}

TEST_F(HomeSongList, WithoutAVideoTheFreeGemsButtonPaysNothing) {
    // The network is present but never fills a request, so the button can be tapped and there is
    // no video to reward.
    OpenHome([](PlayerData& player) { player.playerRecord.gemCount = 5; }, 0.0);
    ASSERT_TRUE(taps_.Tap("HomeCanvas/SongList/Content/HeaderCell/CanvasGem/FreeGems"));
    engine_.RunFrames(120);
    EXPECT_EQ(Player().playerRecord.gemCount, 5);
}

// The header's buttons open the shop and the character screen over the list, and each screen's
// close button takes the player back to the list.
TEST_F(HomeSongList, TheHeaderOpensTheShopAndTheCharacterScreenAndTheirCloseButtonsLeaveThem) {
    OpenHome();
    // A screen counts as open when its group is fully opaque and takes input. A fade stopped
    // halfway, or a missing group, counts as closed.
    const auto shown = [](const engine::CanvasGroup* group) { return group && group->alpha == 1.0f && group->interactable; };
    const auto* shop = engine_.FindObjectOfType<ShopScrollViewcontroller>(true);
    const auto* characters = SelectCharacterViewController::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(characters, nullptr);
    EXPECT_FALSE(shown(shop->canvasGroup));
    EXPECT_FALSE(shown(characters->canvasGroup));

    ASSERT_TRUE(taps_.Tap("HomeCanvas/SongList/Content/HeaderCell/CanvasCharacter/Shop"));
    EXPECT_TRUE(shown(shop->canvasGroup));
    ASSERT_TRUE(taps_.Tap("HomeCanvas/ShopScreen/Panel/Header/CloseButton"));
    EXPECT_FALSE(shown(shop->canvasGroup));

    ASSERT_TRUE(taps_.Tap("HomeCanvas/SongList/Content/HeaderCell/CanvasCharacter/Character"));
    EXPECT_TRUE(shown(characters->canvasGroup));
    // An empty list would also come back if the event had never been sent, so the next line counts
    // the events themselves.
    EXPECT_EQ(ParamsOf("scene_select_character"), Params{});
    EXPECT_EQ(AnalyticService::Instance()->localAnalytics()->EventsNamed("scene_select_character").size(), 1u);
    ASSERT_TRUE(taps_.Tap("HomeCanvas/SelectCharacterScreen/Panel/Header/CloseButton"));
    EXPECT_FALSE(shown(characters->canvasGroup));
    // The list takes taps again.
    EXPECT_NE(taps_.ButtonUnder(taps_.Get("HomeCanvas/SongList/Content/HeaderCell/PlayCurrentSong")), nullptr);
}


// The home screen on phones of 9:16 and 9:20 and on a 16:9 desktop window: the header's buttons
// stay wholly on the screen at their distance from the top edge, the current song's cell shows and
// takes a tap, and the song cells in sight lie on the screen without overlapping one another.
TEST_F(HomeSongList, TheHomeScreenFitsTallPhonesAndLandscapeWindows) {
    OpenHome();
    const std::string header = "HomeCanvas/SongList/Content/HeaderCell";
    const std::vector<std::string> pinned = {header + "/CanvasGem/GemCounter", header + "/CanvasGem/FreeGems",
                                             header + "/CanvasCharacter/Settings", header + "/CanvasCharacter/Shop",
                                             header + "/CanvasCharacter/Character"};
    const auto rectOf = [this](const std::string& path) {
        // The starting value marks an element the walk did not find. Its corner at -1 lies below
        // the -0.5 limit of onScreen, so a missing button fails that check instead of passing
        // unseen.
        engine::UiRect found{glm::vec2(-1.0f), glm::vec2(-1.0f)};
        const engine::GameObject& object = taps_.Get(path);
        std::vector<engine::GameObject*> roots;
        engine::FindCanvasRoots(engine_, roots);
        engine::WalkCanvas(roots, [&](const engine::UiElement& element) {
            if (element.object == &object) found = element.ShownBounds();
            return true;
        });
        return found;
    };
    // Returns the canvas size for this screen, in the same units as the element bounds, which is
    // why the checks compare with it and not with pixels. The frames in between let the layout
    // settle at the new size.
    const auto shape = [this](glm::ivec2 screen) {
        input_->SetScreenSize(screen.x, screen.y);
        engine_.RunFrames(5);
        return engine::CanvasMapping::ForScreen(screen).size;
    };
    const glm::vec2 upright = shape({1080, 1920});
    std::map<std::string, float> fromTop;
    // Canvas y grows upwards, so max.y is the top edge. A button whose top is at 1900 on a canvas
    // 1920 high would be 20 from the top.
    for (const std::string& path : pinned) fromTop[path] = upright.y - rectOf(path).max.y;

    // The first size has the same shape as the reference at half the pixels, the second is taller,
    // and the third is wider than it is high.
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        const glm::vec2 canvas = shape(screen);
        const auto onScreen = [&](const engine::UiRect& r) {
            return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= canvas.x + 0.5f && r.max.y <= canvas.y + 0.5f;
        };
        for (const std::string& path : pinned) {
            const engine::UiRect r = rectOf(path);
            EXPECT_TRUE(onScreen(r)) << path;
            EXPECT_NEAR(canvas.y - r.max.y, fromTop[path], 0.5f) << path;
        }
        const std::string play = header + "/PlayCurrentSong";
        EXPECT_TRUE(onScreen(rectOf(play)));
        // Nothing that takes taps may lie over the cell: the button found there has to be the
        // cell's own.
        EXPECT_EQ(taps_.ButtonUnder(taps_.Get(play)), taps_.Get(play).GetComponent<engine::Button>());

        std::vector<engine::UiRect> cards;
        for (int cell = 1; cell < List().cellCount(); ++cell) {
            const engine::GameObject* view = List().ViewForCell(cell);
            // The list is not scrolled here, so cells without a view are passed over.
            if (!view) continue;
            const engine::UiRect r = rectOf("HomeCanvas/SongList/Content/" + view->name() + "/Card");
            if (r.max.y < 0.0f || r.min.y > canvas.y) continue;  // laid out beyond the screen's edge
            EXPECT_GE(r.min.x, -0.5f) << view->name();
            EXPECT_LE(r.max.x, canvas.x + 0.5f) << view->name();
            // Two cards are clear of each other when the top of one is no higher than the bottom
            // of the other, give or take half a unit. Each card is added after this loop, so it is
            // never compared with itself.
            for (const engine::UiRect& other : cards)
                EXPECT_TRUE(r.max.y <= other.min.y + 0.5f || other.max.y <= r.min.y + 0.5f) << view->name() << " overlaps a card";
            cards.push_back(r);
        }
        // Without this the loop would pass with no card in sight.
        EXPECT_GE(cards.size(), 2u) << "some song cells show below the header";
    }
}

}  // namespace
}  // namespace rr
