// The character screen as the player uses it: the catalogue in rows of four, a tap that buys or
// selects, the tint that marks the current character, the close button and the hidden developer
// button. The screen is the shipped template on real player data.

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/data/SongContent.h"
#include "game/devtools/CheckFPS.h"
#include "game/ui/character/CharacterCell.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/collection/CollectionRowView.h"
#include "game/ui/collection/CollectionViewController.h"
#include "tests/game/ui/character/CatalogueScreenFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

// Finds cells by the object path their row and column give, taps them with a scripted finger, and
// reads the outcome from the cell's widgets, the player record and the logged events. A test that
// needs its own catalogue adds it before Open, because Open loads the data and then builds and
// shows the screen. Changes to gems or owned characters come after Open, since the record is
// loaded there. CellPath, Cell and the small readers built on them look the cell up afresh at each
// call, so they hold no pointer across a reload.
constexpr const char* kGrid = "HomeCanvas/SelectCharacterScreen/Panel/Grid/Content/";

/// The path of the cell of catalogue index `index` at four a row.
std::string CellPath(int index) {
    // Integer division drops the remainder, so index 7 gives first 4 and the path "Row 4 to 7/Cell
    // 3". A row's name covers its full four positions even when the catalogue ends inside it:
    // index 9 of ten lies in "Row 8 to 11/Cell 1".
    const int first = index / 4 * 4;
    return std::string(kGrid) + "Row " + std::to_string(first) + " to " + std::to_string(first + 3) + "/Cell " +
           std::to_string(index % 4);
}

class SelectCharacterScreenTest : public test::CatalogueScreenFixture {
protected:
    // Data is loaded before the screen is built, and one frame runs after Show so that a test
    // meets the screen laid out.
    SelectCharacterViewController& Open() {
        LoadData();
        SelectCharacterViewController& screen = scenes::BuildSelectCharacterScreen(Canvas());
        screen.Show();
        engine_.RunFrame();
        return screen;
    }
    CharacterCell& Cell(int index) { return *taps_.Get(CellPath(index)).GetComponent<CharacterCell>(); }
    glm::vec4 PlatformTint(int index) { return Cell(index).platform->color; }
    bool PriceShown(int index) { return Cell(index).goPrice->activeSelf(); }
    // Returns the character ID and status of each logged selection, in the order Events gives
    // them. The at() calls throw if a parameter is missing, so a malformed event fails the test
    // instead of reading past the end.
    std::vector<std::pair<std::string, std::string>> Selections() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : Events("select_character")) {
            const auto params = test::ParamTexts(e);
            EXPECT_EQ(params.size(), 2u);
            EXPECT_EQ(params.at(0).first, "CharacterID");
            EXPECT_EQ(params.at(1).first, "Status");
            out.emplace_back(params.at(0).second, params.at(1).second);
        }
        return out;
    }
    int CurrentID() { return player().currentCharacter->characterID; }
};

TEST_F(SelectCharacterScreenTest, TenCharactersMakeThreeRowsAndTheLastShowsTwo) {
    // Builds a JSON array with a comma before each entry but the first, IDs 0 to 9. It has to be
    // in place before Open, which loads the catalogue.
    std::string ten = "[";
    for (int id = 0; id < 10; ++id)
        ten += std::string(id ? "," : "") + R"({"characterID": )" + std::to_string(id) + R"(, "avatarName": "AvatarPip"})";
    AddJsonFile("CharListJson", ten + "]");
    SelectCharacterViewController& screen = Open();
    const engine::ScrollList& list = *screen.collectionView->scroller;
    ASSERT_EQ(list.cellCount(), 3);
    // The offset of row 3, one past the last row, is the height of the whole list: 3 x 300 = 900.
    EXPECT_EQ(list.CellOffset(3), 900.0f) << "three rows of 300";
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(CellPath(index));
        EXPECT_TRUE(Cell(index).visible());
        EXPECT_EQ(Cell(index).character()->characterID, index);
        EXPECT_EQ(taps_.ButtonUnder(Cell(index).gameObject()), Cell(index).button);
    }
    // The last row's two spare cells neither show nor take taps.
    for (const std::string spare : {"Row 8 to 11/Cell 2", "Row 8 to 11/Cell 3"}) {
        // The spare cells still exist as objects in the row, so they can be looked up; what must
        // be off is their visibility and their hold on taps.
        engine::GameObject& cell = taps_.Get(std::string(kGrid) + spare);
        EXPECT_FALSE(cell.GetComponent<CharacterCell>()->visible()) << spare;
        EXPECT_EQ(cell.GetComponent<engine::CanvasGroup>()->blocksRaycasts, false) << spare;
        EXPECT_EQ(taps_.ButtonUnder(cell), nullptr) << spare;
    }
}

TEST_F(SelectCharacterScreenTest, EachCellShowsItsAvatarAndItsPriceUntilOwned) {
    Open();
    EXPECT_EQ(Cell(0).imgAvatar->sprite, "AvatarPip");
    EXPECT_EQ(Cell(7).imgAvatar->sprite, "AvatarTaro");
    EXPECT_EQ(Cell(7).txtPrice->text, "300");
    EXPECT_TRUE(PriceShown(7));
    // What a locked character costs, in the catalogue's three pricing models: gems with the gem
    // icon, a video with the video icon, nothing (no icon) — never "0" gems.
    struct Case {
        int cell;
        const char* text;
        const char* icon;  // null: no icon shows
    };
    for (const Case& c : {Case{7, "300", "Gem"}, Case{2, "Video", "Video"}, Case{1, "Free", nullptr}}) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Cell(c.cell).txtPrice->text, c.text);
        const engine::Image* icon = Cell(c.cell).imgPriceIcon;
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->gameObject().activeSelf(), c.icon != nullptr);
        // The sprite is compared just where an icon should show; the free character's hidden icon
        // may keep whatever sprite it had.
        if (c.icon) {
            EXPECT_EQ(icon->sprite, c.icon);
        }
    }
    EXPECT_EQ(PlatformTint(0), CharacterCell::kCurrentTint) << "Pip is the first player's character";
    EXPECT_EQ(PlatformTint(7), glm::vec4(1.0f));
}

TEST_F(SelectCharacterScreenTest, AnOwnedCharacterIsSelectedWithoutSpendingGemsAndTheTintMoves) {
    Open();
    // Ownership is a key made of "Character-" and the ID. Planting it directly skips the purchase,
    // so the gem count can show that selecting costs nothing.
    record().purchasedContents["Character-4"] = std::make_shared<AContent>();
    record().gemCount = 100;
    // The cells were filled before the record changed. Showing the screen again makes cell 4 drop
    // its price before the tap.
    SingletonMono<SelectCharacterViewController>::Instance()->Show();
    engine_.RunFrame();
    EXPECT_FALSE(PriceShown(4));
    ASSERT_TRUE(taps_.Tap(CellPath(4)));
    EXPECT_EQ(CurrentID(), 4);
    EXPECT_EQ(record().gemCount, 100);
    // The status tells how the purchase attempt ended, not whether the selection worked: an owned
    // character reports a failure here and still becomes the current one.
    EXPECT_EQ(Selections(), (std::vector<std::pair<std::string, std::string>>{{"4", "FailAlreadyPurchased"}}));
    // Every cell in sight shows the new choice.
    EXPECT_EQ(PlatformTint(4), CharacterCell::kCurrentTint);
    EXPECT_EQ(PlatformTint(0), glm::vec4(1.0f));
}

TEST_F(SelectCharacterScreenTest, AnUnaffordableCharacterLeavesTheSelectionAndIsStillReported) {
    Open();
    // Character 7 costs 300 gems, so 50 cannot buy it, and the count must stay at 50 after the
    // refused tap.
    record().gemCount = 50;
    ASSERT_TRUE(taps_.Tap(CellPath(7)));
    EXPECT_EQ(CurrentID(), 0);
    EXPECT_EQ(record().gemCount, 50);
    EXPECT_TRUE(PriceShown(7));
    EXPECT_EQ(PlatformTint(0), CharacterCell::kCurrentTint);
    EXPECT_EQ(Selections(), (std::vector<std::pair<std::string, std::string>>{{"7", "FailNotEnoughGem"}}));
}

TEST_F(SelectCharacterScreenTest, ABoughtCharacterIsChosenAndTheChoiceOutlivesTheRun) {
    Open();
    // The purchase takes 150 of the 160 gems. The 10 left over show that the price was subtracted
    // rather than the balance cleared.
    record().gemCount = 160;
    ASSERT_TRUE(taps_.Tap(CellPath(5)));
    EXPECT_EQ(CurrentID(), 5);
    EXPECT_EQ(record().gemCount, 10);
    EXPECT_FALSE(PriceShown(5));
    EXPECT_EQ(PlatformTint(5), CharacterCell::kCurrentTint);
    EXPECT_EQ(PlatformTint(0), glm::vec4(1.0f));
    EXPECT_EQ(Selections(), (std::vector<std::pair<std::string, std::string>>{{"5", "Success"}}));

    SwitchScene();  // the scene's end flushes the records
    // A second store opened on the same path reads what reached the disk, so the checks below
    // can't be satisfied by the record still in memory.
    const engine::PreferenceStore onDisk(data_.path());
    const PlayerRecord stored = PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData")));
    EXPECT_EQ(stored.currentCharacterID, 5);
    EXPECT_EQ(stored.purchasedContents.count("Character-5"), 1u);
}

TEST_F(SelectCharacterScreenTest, ACellRefusesDataThatIsNotACharacter) {
    Open();
    const auto pip = Cell(0).character();
    // The std::any holds a shared pointer to a song instead of a character. The cell must log the
    // mismatch once and keep the character it already had.
    Cell(0).SetData(std::any(std::make_shared<const SongContent>()));
    EXPECT_EQ(log_.count("CharacterCell require data of type CharacterContent"), 1);
    EXPECT_EQ(Cell(0).character(), pip);
}

TEST_F(SelectCharacterScreenTest, HiddenWhenMadeAndTheCloseButtonHidesItAgain) {
    LoadData();
    SelectCharacterViewController& screen = scenes::BuildSelectCharacterScreen(Canvas());
    engine_.RunFrame();
    EXPECT_FALSE(screen.isShown());
    // The cell is found by path even while the screen is hidden, so the null result means that its
    // button can't be hit, not that the cell is absent.
    EXPECT_EQ(taps_.ButtonUnder(taps_.Get(CellPath(0))), nullptr) << "a hidden screen takes no taps";

    screen.Show();
    engine_.RunFrame();
    EXPECT_TRUE(screen.isShown());
    ASSERT_TRUE(taps_.Tap("HomeCanvas/SelectCharacterScreen/Panel/Header/CloseButton"));
    EXPECT_FALSE(screen.isShown());
    EXPECT_EQ(taps_.ButtonUnder(taps_.Get(CellPath(0))), nullptr);
}

TEST_F(SelectCharacterScreenTest, FiveQuickTapsOnTheHiddenButtonSwitchTheFrameRateMeter) {
    Open();
    const std::string button = "HomeCanvas/SelectCharacterScreen/Panel/Header/DeveloperButton";
    CheckFPS& meter = *CheckFPS::Instance();
    // Waits, then taps, so the argument is the gap before this tap. The ASSERT inside leaves just
    // the lambda; the test itself goes on after a failed tap.
    const auto tapAfter = [&](double seconds) {
        RunSeconds(seconds);
        ASSERT_TRUE(taps_.Tap(button));
    };
    for (int i = 0; i < 4; ++i) tapAfter(0.3);
    EXPECT_FALSE(meter.render) << "four taps are not enough";
    tapAfter(0.3);
    EXPECT_TRUE(meter.render);
    RunSeconds(1.0);
    ASSERT_NE(meter.label(), nullptr);
    EXPECT_TRUE(meter.label()->gameObject().activeInHierarchy());
    EXPECT_NE(meter.label()->text.find(" FPS"), std::string::npos);
    EXPECT_NEAR(meter.GetAverageFramerate(), 60.0f, 0.5f) << "the fixed 1/60 s frame clock";

    // A slow tap starts the count again at one: after it, four more quick taps make the five.
    for (int i = 0; i < 4; ++i) tapAfter(0.3);
    // This tap follows four quick ones. If the 1.5 second gap did not restart the count, it would
    // be the fifth and turn the meter off, and the check after the next three taps would fail.
    tapAfter(1.5);
    for (int i = 0; i < 3; ++i) tapAfter(0.3);
    EXPECT_TRUE(meter.render);
    tapAfter(0.3);  // the fifth since the slow one
    EXPECT_FALSE(meter.render);
    EXPECT_FALSE(meter.label()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace rr
