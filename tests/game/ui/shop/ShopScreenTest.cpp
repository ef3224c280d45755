// The shop list as the player sees it: a heading and every item of the shipped shop catalogue,
// the last one included, each with its title, "+N" and the icons of its kind; a tap on an item
// goes through the purchase flow (a rewarded video for the shipped packs).

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/data/ShopContent.h"
#include "game/ui/shop/ShopContentCellView.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"
#include "tests/game/ui/character/CatalogueScreenFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

// Ends in a slash so that a row's name can be added directly: index 3 gives
// "HomeCanvas/ShopScreen/Panel/List/Content/Item 3".
constexpr const char* kList = "HomeCanvas/ShopScreen/Panel/List/Content/";

class ShopScreenTest : public test::CatalogueScreenFixture {
protected:
    // Leaves the shop ready to tap. The data is loaded before the screen is built, and Show is
    // needed because a newly built screen stays hidden; the frame runs before a test looks at any
    // row.
    ShopScrollViewcontroller& Open() {
        LoadData();
        ShopScrollViewcontroller& shop = scenes::BuildShopScreen(Canvas());
        shop.Show();
        engine_.RunFrame();
        return shop;
    }
    // The index counts catalogue entries, not rows: the heading is a row too, so Item(3) is the
    // last of five rows.
    ShopContentCellView& Item(int index) {
        return *taps_.Get(std::string(kList) + "Item " + std::to_string(index)).GetComponent<ShopContentCellView>();
    }
};

TEST_F(ShopScreenTest, TheListShowsTheHeadingAndEveryItemIncludingTheLast) {
    ShopScrollViewcontroller& shop = Open();
    const auto& catalogue = Service<ShopData>().listShopContent;
    // An assertion that stops the test, because the loop below indexes entries 0 to 3 and would
    // read past the end of a shorter catalogue.
    ASSERT_EQ(catalogue.size(), 4u);
    const engine::ScrollList& list = *shop.scroller;
    // One heading and four items.
    ASSERT_EQ(list.cellCount(), 5);
    EXPECT_EQ(list.shownCellCount(), 5) << "all in sight";
    EXPECT_NE(taps_.Find(std::string(kList) + "Header"), nullptr);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ShopContentCellView& item = Item(i);
        EXPECT_EQ(item.shopContent, catalogue[static_cast<std::size_t>(i)]);
        EXPECT_EQ(item.txtTitle->text, catalogue[static_cast<std::size_t>(i)]->title);
        EXPECT_EQ(item.txtSubtitle->text, "+" + std::to_string(catalogue[static_cast<std::size_t>(i)]->gemCount));
        EXPECT_TRUE(item.goSubtitle->activeSelf());
        EXPECT_TRUE(item.goHeadGem->activeSelf()) << "a gem pack";
        EXPECT_TRUE(item.goTailVideo->activeSelf()) << "paid for by a video";
        EXPECT_EQ(taps_.ButtonUnder(item.gameObject()), item.button);
    }
    EXPECT_EQ(Item(3).txtTitle->text, "Vault of Gems");
    // Rows as tall as their templates.
    EXPECT_EQ(list.CellOffset(1), 200.0f);
    // Rows are numbered 0 to 4, so offset 5 is the end of the list and the difference is the
    // height of the last row.
    EXPECT_EQ(list.CellOffset(5) - list.CellOffset(4), 230.0f);
}

TEST_F(ShopScreenTest, AnItemShowsOnlyWhatItsKindHas) {
    Open();
    // This cell has already shown a gem pack, so the checks below also prove that a refresh turns
    // off icons left from earlier content.
    ShopContentCellView& cell = Item(0);
    // The gem count is left at its default; the subtitle must then be hidden, not shown as a bare
    // "+" with a number.
    auto plain = std::make_shared<ShopContent>();
    plain->title = "Starter Bundle";
    plain->contentType = static_cast<ShopContent::ContentType>(1);
    plain->pricingModel = AContent::PricingModel::SpendGemToUnlock;
    cell.SetData(plain);
    // SetData comes first, since the refresh must show the new content.
    cell.RefreshCellView();
    EXPECT_EQ(cell.txtTitle->text, "Starter Bundle");
    EXPECT_FALSE(cell.goHeadGem->activeSelf());
    EXPECT_FALSE(cell.goSubtitle->activeSelf()) << "no gems in it";
    EXPECT_FALSE(cell.goTailVideo->activeSelf());
    EXPECT_EQ(log_.count("Not supported pricing model: SpendGemToUnlock"), 1);
}

TEST_F(ShopScreenTest, TappingTheLastItemBuysItThroughAVideo) {
    // The scripted system stands in for a real video: it counts requests, and the purchase waits
    // until the test calls Finish with the outcome.
    auto& ads = Add<test::ScriptedAdsSystem>();
    Open();
    ASSERT_TRUE(taps_.Tap(std::string(kList) + "Item 3"));
    ASSERT_EQ(ads.requests, 1);
    ads.Finish(true);
    EXPECT_EQ(log_.count("Purchase success 4 - Vault of Gems"), 1);

    // The same item is tapped again after a successful purchase, so it must still be on sale for
    // the second video, the one that fails, to be requested.
    ASSERT_TRUE(taps_.Tap(std::string(kList) + "Item 3"));
    ads.Finish(false);
    EXPECT_EQ(log_.count("TODO: Handle buy song failed FailNotHaveAnyAdsToWatch"), 1);
}

TEST_F(ShopScreenTest, HiddenWhenMadeAndClosedByItsButton) {
    LoadData();
    ShopScrollViewcontroller& shop = scenes::BuildShopScreen(Canvas());
    // A frame runs without Show, so the check covers the state a player would see and not just the
    // one right after building.
    engine_.RunFrame();
    EXPECT_FALSE(shop.isShown());
    shop.Show();
    engine_.RunFrame();
    ASSERT_TRUE(taps_.Tap("HomeCanvas/ShopScreen/Panel/Header/CloseButton"));
    EXPECT_FALSE(shop.isShown());
    // The row can still be found by its path after closing, but no button may answer a tap there.
    EXPECT_EQ(taps_.ButtonUnder(Item(0).gameObject()), nullptr);
}

}  // namespace
}  // namespace rr
