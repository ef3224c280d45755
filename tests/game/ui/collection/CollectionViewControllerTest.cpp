// The grid layer under the character screen, on the shipped screen's grid with a delegate of the
// test's: rows of N cells, each as tall as its tallest cell, and the cells past the last hidden.

#include "engine/ui/ScrollList.h"
#include "game/ui/character/CharacterCell.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/collection/CollectionRowView.h"
#include "game/ui/collection/CollectionViewController.h"
#include "game/ui/collection/ICollectionDataSource.h"
#include "game/ui/collection/ICollectionViewDelegate.h"
#include "tests/game/ui/character/CatalogueScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

/// `cells` cells, `perRow` a row, cell i `sizes[i % sizes.size()]` tall; notes every size asked.
struct Cells final : ICollectionViewDelegate, ICollectionDataSource {
    int cells = 0;
    int perRow = 1;
    std::vector<float> sizes{300.0f};
    std::vector<int> sizesAsked;

    float GetCellViewSize(const CollectionViewController&, int i) override {
        sizesAsked.push_back(i);
        return sizes[static_cast<std::size_t>(i) % sizes.size()];
    }
    int GetNumberOfCells(const CollectionViewController&) override { return cells; }
    int GetNumberOfCellsPerRow(const CollectionViewController&) override { return perRow; }
    std::any GetData(const CollectionViewController&, int) override { return {}; }
};

class CollectionViewControllerTest : public test::CatalogueScreenFixture {
protected:
    CollectionViewController& Grid() {
        if (!grid_) {
            LoadData();
            SelectCharacterViewController& screen = scenes::BuildSelectCharacterScreen(Canvas());
            screen.Show();
            grid_ = screen.collectionView;
        }
        return *grid_;
    }
    /// The heights of the rows the list lays out for `cells`.
    std::vector<float> RowHeights(Cells& cells) {
        Grid().SetDelegates(&cells, &cells);
        const engine::ScrollList& list = *Grid().scroller;
        std::vector<float> heights;
        for (int row = 0; row < list.cellCount(); ++row) heights.push_back(list.CellOffset(row + 1) - list.CellOffset(row));
        Grid().SetDelegates(nullptr, nullptr);
        return heights;
    }

    CollectionViewController* grid_ = nullptr;
};

TEST_F(CollectionViewControllerTest, RowsAreAsManyAsTheCellsNeedAndAsTallAsTheirTallestCell) {
    struct Case {
        int cells, perRow;
        std::vector<float> sizes;
        std::vector<float> rows;
    };
    for (const Case& c : std::vector<Case>{
             {0, 4, {300}, {}},
             {1, 4, {300}, {300}},
             {8, 4, {300}, {300, 300}},
             {10, 4, {300}, {300, 300, 300}},
             // Sizes 100, 120, 140, 160, 100, ...: the tallest of each row, the positions past the
             // last cell counted too.
             {7, 3, {100, 120, 140, 160}, {140, 160, 160}},
             {5, 1, {100, 120}, {100, 120, 100, 120, 100}},
         }) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells, " + std::to_string(c.perRow) + " a row");
        Cells cells;
        cells.cells = c.cells;
        cells.perRow = c.perRow;
        cells.sizes = c.sizes;
        EXPECT_EQ(RowHeights(cells), c.rows);
    }
}

TEST_F(CollectionViewControllerTest, ARowIsAskedForEveryPositionAndHidesThoseWithoutACell) {
    Cells cells;
    cells.cells = 6;
    cells.perRow = 4;
    Grid().SetDelegates(&cells, &cells);
    EXPECT_EQ(cells.sizesAsked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    engine::GameObject& last = taps_.Get("HomeCanvas/SelectCharacterScreen/Panel/Grid/Content/Row 4 to 7");
    const auto& row = last.GetComponent<CollectionRowView>()->cells();
    ASSERT_EQ(row.size(), 4u);
    std::vector<bool> shown;
    for (const auto* cell : row) shown.push_back(cell->visible());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(row[0]->Delegate(), &Grid()) << "a cell given data knows its grid";

    // Fewer per row later: every row shows two, whether its view had four cells before or is new.
    cells.perRow = 2;
    Grid().ReloadData();
    const engine::ScrollList& list = *Grid().scroller;
    ASSERT_EQ(list.cellCount(), 3);
    for (int r = 0; r < 3; ++r) {
        int visible = 0;
        for (const auto* cell : list.ViewForCell(r)->GetComponent<CollectionRowView>()->cells()) visible += cell->visible();
        EXPECT_EQ(visible, 2) << list.ViewForCell(r)->name();
    }
    Grid().SetDelegates(nullptr, nullptr);
}

}  // namespace
}  // namespace rr
