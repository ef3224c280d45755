// The scrolled list over a data source of 1000 cells of two templates and varying heights: which
// cells have views and where they sit, recycling per template, reloads, scrolling to a cell, drags
// with inertia and the elastic edge, taps on buttons in cells against drags, the wheel, and the
// viewport's clip on what cells draw and which taps reach them.

#include "engine/ui/ScrollList.h"

#include "engine/core/Time.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/IScrollListDataSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::ScrollList;

// Which cell a view shows and which template it was copied from.
class CellTag final : public engine::Component {
    RR_COMPONENT(CellTag)
public:
    int kind = 0;  // 0: header, 1: row
    int cell = -1;
    bool wired = false;
};

class Cells final : public engine::IScrollListDataSource {
public:
    Cells() {
        templates[0] = &MakeTemplate("Header", 0);
        templates[1] = &MakeTemplate("Row", 1);
    }
    static int KindOf(int cell) { return cell % 7 == 0 ? 0 : 1; }

    int NumberOfCells(const ScrollList&) override { return count; }
    float CellSize(const ScrollList&, int index) override { return 60.0f + static_cast<float>((index * 37) % 5) * 35.0f + extra; }
    GameObject& CellView(ScrollList& list, int index) override {
        GameObject& view = list.DequeueView(*templates[KindOf(index)]);
        auto* tag = view.GetComponent<CellTag>();
        tag->cell = index;
        if (!tag->wired) {  // a recycled view keeps its listener
            tag->wired = true;
            view.GetComponent<engine::Button>()->onClick.AddListener([this, tag] { clicked.push_back(tag->cell); });
        }
        ++fills;
        return view;
    }

    int count = 1000;
    float extra = 0.0f;
    int fills = 0;
    std::vector<int> clicked;
    GameObject* templates[2] = {};

private:
    static GameObject& MakeTemplate(const char* name, int kind) {
        GameObject& t = GameObject::CreateTemplate(name);
        auto& rect = t.AddComponent<RectTransform>();
        rect.anchorMin = {0.0f, 1.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.sizeDelta = {0.0f, 50.0f};
        t.AddComponent<engine::Image>().raycastTarget = true;
        t.AddComponent<engine::Button>();
        t.AddComponent<CellTag>().kind = kind;
        return t;
    }
};

class ScrollListTest : public rr::test::EngineTest {
protected:
    // The window is the canvas at full size, so window pixels are canvas pixels. The viewport is
    // 800 x 1000 at y 460 .. 1460.
    ScrollListTest() {
        input_->SetScreenSize(1080, 1920);
        GameObject& object = GameObject::Create("List");
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = {540.0f, 960.0f};
        rect.sizeDelta = {800.0f, 1000.0f};
        GameObject& contentObject = GameObject::Create("Content", &object.transform());
        list_ = &object.AddComponent<ScrollList>();
        list_->content = &contentObject.AddComponent<RectTransform>();
        list_->SetDataSource(&cells_);
    }

    static constexpr float kTop = 1460.0f;
    static constexpr float kView = 1000.0f;
    static constexpr glm::vec2 kCentre{540.0f, 960.0f};

    // The cells a view must be shown for at the current scroll position: those meeting the
    // viewport widened by the margin.
    std::pair<int, int> ExpectedRange() const {
        const float top = list_->scrollPosition() - list_->margin;
        const float bottom = list_->scrollPosition() + kView + list_->margin;
        int first = -1;
        int last = 0;
        for (int i = 0; i < list_->cellCount(); ++i) {
            if (list_->CellOffset(i + 1) <= top || list_->CellOffset(i) >= bottom) continue;
            if (first < 0) first = i;
            last = i + 1;
        }
        return {std::max(first, 0), last};
    }

    // Every shown cell has an active view of its template at its cumulative offset; no other view
    // under the content is active.
    void ExpectLayout() {
        const auto [first, last] = ExpectedRange();
        ASSERT_EQ(list_->firstShownCell(), first);
        ASSERT_EQ(list_->shownCellCount(), last - first);
        int active = 0;
        for (engine::Transform* child : list_->content->transform().children()) active += child->gameObject().activeSelf();
        EXPECT_EQ(active, last - first);
        for (int cell = first; cell < last; ++cell) {
            GameObject* view = list_->ViewForCell(cell);
            ASSERT_NE(view, nullptr) << cell;
            EXPECT_TRUE(view->activeInHierarchy());
            EXPECT_EQ(view->GetComponent<CellTag>()->cell, cell);
            EXPECT_EQ(view->GetComponent<CellTag>()->kind, Cells::KindOf(cell));
            const engine::UiRect r = view->GetComponent<RectTransform>()->rect();
            EXPECT_NEAR(r.max.y, kTop + list_->scrollPosition() - list_->CellOffset(cell), 0.05f) << cell;
            EXPECT_NEAR(r.size().y, list_->CellOffset(cell + 1) - list_->CellOffset(cell), 0.05f) << cell;
            EXPECT_FLOAT_EQ(r.size().x, 800.0f);
        }
        EXPECT_EQ(list_->ViewForCell(first - 1), nullptr);
        EXPECT_EQ(list_->ViewForCell(last), nullptr);
    }

    void Drag(glm::vec2 from, glm::vec2 by, int frames) {
        input_->TouchDown(0, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            input_->TouchMove(0, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            Frames(1);
        }
    }
    bool SettlesAt(float position, int maxFrames) {
        return engine_.RunUntil([&] { return !list_->velocity() && list_->scrollPosition() == position; }, maxFrames);
    }

    Cells cells_;
    ScrollList* list_ = nullptr;
};

TEST_F(ScrollListTest, OnlyCellsInSightHaveViewsAndTheyAreRecycledPerTemplateThroughTheWholeList) {
    ExpectLayout();
    const float end = list_->CellOffset(1000) - kView;
    EXPECT_FLOAT_EQ(list_->maxScrollPosition(), end);
    int mostShown = 0;
    for (float p = 0.0f; p < end + 100.0f; p += 53.0f) {  // uneven steps, past the end (clamped)
        list_->SetScrollPosition(p);
        ASSERT_NO_FATAL_FAILURE(ExpectLayout()) << p;
        mostShown = std::max(mostShown, list_->shownCellCount());
    }
    EXPECT_FLOAT_EQ(list_->scrollPosition(), end);
    // Views go back before new ones are taken: never more of a template than are in sight at once.
    const std::size_t made = list_->views().made();
    EXPECT_LE(made, static_cast<std::size_t>(mostShown) + 2);
    EXPECT_LT(made, 30u);
    for (float p = end; p > -100.0f; p -= 71.0f) {
        list_->SetScrollPosition(p);
        ASSERT_NO_FATAL_FAILURE(ExpectLayout()) << p;
    }
    EXPECT_EQ(list_->views().made(), made);
    EXPECT_EQ(list_->views().free(), made - static_cast<std::size_t>(list_->shownCellCount()));
    // Only cells coming into sight are asked for: a still list asks nothing.
    const int fills = cells_.fills;
    Frames(10);
    EXPECT_EQ(cells_.fills, fills);
}

TEST_F(ScrollListTest, ReloadDataFollowsTheCountAndHeightsAndRefreshFillsTheSameCellsAgain) {
    list_->SetScrollPosition(40000.0f);
    const float before = list_->scrollPosition();
    cells_.count = 12;  // shrinks below the position: brought back to the new end
    list_->ReloadData();
    EXPECT_FLOAT_EQ(list_->scrollPosition(), std::max(0.0f, list_->CellOffset(12) - kView));
    ExpectLayout();

    cells_.count = 3;  // shorter than the viewport: nothing to scroll
    list_->ReloadData();
    EXPECT_EQ(list_->maxScrollPosition(), 0.0f);
    EXPECT_EQ(list_->scrollPosition(), 0.0f);
    ExpectLayout();

    cells_.count = 2000;
    cells_.extra = 20.0f;  // every cell taller
    list_->ReloadData();
    list_->SetScrollPosition(before);
    EXPECT_FLOAT_EQ(list_->CellOffset(2000) - list_->CellOffset(1999), cells_.CellSize(*list_, 1999));
    ExpectLayout();

    const int fills = cells_.fills;
    list_->RefreshVisibleCells();
    EXPECT_EQ(cells_.fills - fills, list_->shownCellCount());
    ExpectLayout();

    list_->SetDataSource(nullptr);
    EXPECT_EQ(list_->cellCount(), 0);
    EXPECT_EQ(list_->shownCellCount(), 0);
    EXPECT_EQ(list_->views().free(), list_->views().made());
}

TEST_F(ScrollListTest, ScrollToCellPutsTheCellAtTheTopAsFarAsTheEndAllows) {
    const float end = list_->maxScrollPosition();
    struct Case {
        int index;
        float expected;
    };
    for (const Case& c : {Case{500, list_->CellOffset(500)}, Case{0, 0.0f}, Case{1, list_->CellOffset(1)},
                          Case{999, end}, Case{1500, end}, Case{-3, 0.0f}}) {
        list_->ScrollToCell(c.index);
        EXPECT_FLOAT_EQ(list_->scrollPosition(), c.expected) << c.index;
        ExpectLayout();
    }
    list_->ScrollToCell(500);
    EXPECT_FLOAT_EQ(list_->ViewForCell(500)->GetComponent<RectTransform>()->rect().max.y, kTop);

    // Animated: on its way after a few frames, there after scrollDuration (unscaled: paused game).
    engine::Time::setTimeScale(0.0f);
    list_->ScrollToCell(100, true);
    Frames(3);
    EXPECT_GT(list_->scrollPosition(), list_->CellOffset(100));
    EXPECT_LT(list_->scrollPosition(), list_->CellOffset(500));
    Frames(16);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), list_->CellOffset(100));
    ExpectLayout();
}

TEST_F(ScrollListTest, ADragMovesTheContentAndInertiaCarriesItOnUntilItStops) {
    engine::Time::setTimeScale(0.0f);  // a paused game: the list still scrolls
    Drag(kCentre, {0.0f, 6.0f}, 1);      // within the threshold: nothing moves
    EXPECT_EQ(list_->scrollPosition(), 0.0f);
    input_->TouchMove(0, kCentre + glm::vec2(0.0f, 206.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 196.0f);  // followed from the threshold on, finger up: content up
    ExpectLayout();
    input_->TouchMove(0, kCentre + glm::vec2(0.0f, 106.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 96.0f);
    input_->TouchUp(0);
    Frames(1);
    ASSERT_TRUE(engine_.RunUntil([&] { return list_->velocity() == 0.0f; }, 600));

    // A fling upwards: 40 px a frame, then lift.
    Drag({540.0f, 500.0f}, {0.0f, 400.0f}, 10);
    const float released = list_->scrollPosition();
    input_->TouchUp(0);
    Frames(1);
    Frames(10);
    const float later = list_->scrollPosition();
    EXPECT_GT(later, released + 100.0f);
    EXPECT_LT(list_->velocity(), 2400.0f);  // slower than the finger was
    ASSERT_TRUE(engine_.RunUntil([&] { return list_->velocity() == 0.0f; }, 600));
    EXPECT_GT(list_->scrollPosition(), later);
    const float rest = list_->scrollPosition();
    Frames(5);
    EXPECT_EQ(list_->scrollPosition(), rest);
    ExpectLayout();

    // A finger on a running list stops it.
    Drag({540.0f, 500.0f}, {0.0f, 400.0f}, 10);
    input_->TouchUp(0);
    Frames(3);
    input_->TouchDown(0, kCentre);
    Frames(1);
    const float held = list_->scrollPosition();
    Frames(10);
    EXPECT_EQ(list_->scrollPosition(), held);
    input_->TouchUp(0);
    Frames(1);
}

TEST_F(ScrollListTest, PastAnEndTheContentGivesWayWithResistanceAndSpringsBack) {
    struct Case {
        const char* name;
        int startCell;
        float drag;
    };
    for (const Case& c : {Case{"top", 0, -300.0f}, Case{"bottom", 999, 300.0f}}) {
        SCOPED_TRACE(c.name);
        list_->ScrollToCell(c.startCell);
        const float end = list_->scrollPosition();
        Drag({540.0f, 960.0f}, {0.0f, c.drag + (c.drag > 0 ? 10.0f : -10.0f)}, 10);
        const float over = list_->scrollPosition() - end;
        EXPECT_GT(std::fabs(over), 50.0f);
        EXPECT_LT(std::fabs(over), 300.0f * 0.6f);  // resisted from the start
        EXPECT_EQ(over > 0.0f, c.drag > 0.0f);
        ExpectLayout();
        input_->TouchUp(0);
        Frames(3);
        const float springing = list_->scrollPosition() - end;
        EXPECT_LT(std::fabs(springing), std::fabs(over));
        EXPECT_EQ(springing > 0.0f, c.drag > 0.0f);
        // Caught on the way back: it holds where it is, no jump.
        input_->TouchDown(0, kCentre);
        Frames(2);
        EXPECT_FLOAT_EQ(list_->scrollPosition() - end, springing);
        input_->TouchUp(0);
        Frames(1);
        EXPECT_TRUE(SettlesAt(end, 120));
    }
    // A fling into the end runs past it and comes back.
    list_->ScrollToCell(990);
    Drag({540.0f, 500.0f}, {0.0f, 600.0f}, 10);
    input_->TouchUp(0);
    float furthest = 0.0f;
    engine_.RunUntil([&] {
        furthest = std::max(furthest, list_->scrollPosition());
        return list_->velocity() == 0.0f;
    }, 600);
    EXPECT_GT(furthest, list_->maxScrollPosition());
    EXPECT_EQ(list_->scrollPosition(), list_->maxScrollPosition());
}

TEST_F(ScrollListTest, ATapClicksTheCellsButtonAndADragPastTheThresholdDoesNot) {
    engine::UiInput taps(engine_);
    const auto centreOf = [&](int cell) {
        const engine::UiRect r = list_->ViewForCell(cell)->GetComponent<RectTransform>()->rect();
        return (r.min + r.max) * 0.5f;
    };
    list_->ScrollToCell(40);
    const glm::vec2 at = centreOf(41);
    Drag(at, {0.0f, 8.0f}, 2);  // a finger that wobbles within the threshold is still a tap
    EXPECT_TRUE(list_->ViewForCell(41)->GetComponent<engine::Button>()->pressed);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_EQ(cells_.clicked, std::vector<int>{41});
    EXPECT_EQ(list_->scrollPosition(), list_->CellOffset(40));

    for (const float by : {30.0f, -30.0f}) {
        Drag(at, {0.0f, by}, 3);
        EXPECT_TRUE(list_->claimedTouch());
        EXPECT_EQ(taps.heldButton(), nullptr);
        for (int cell = list_->firstShownCell(); cell < list_->firstShownCell() + list_->shownCellCount(); ++cell)
            EXPECT_FALSE(list_->ViewForCell(cell)->GetComponent<engine::Button>()->pressed);
        input_->TouchMove(0, at);  // back over the button it went down on
        Frames(1);
        input_->TouchUp(0);
        Frames(1);
        EXPECT_EQ(cells_.clicked, std::vector<int>{41}) << by;
        ASSERT_TRUE(engine_.RunUntil([&] { return list_->velocity() == 0.0f; }, 600));
    }
    // The next tap is a tap again.
    list_->ScrollToCell(40);
    Drag(centreOf(42), {0.0f, 0.0f}, 1);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_EQ(cells_.clicked, (std::vector<int>{41, 42}));
}

TEST_F(ScrollListTest, CellsBeyondTheViewportNeitherShowNorTakeTaps) {
    engine::UiInput taps(engine_);
    list_->ScrollToCell(40);
    Frames(1);
    // The margin keeps views above and below the viewport; one straddles each edge or lies beyond.
    const engine::UiRect above = list_->ViewForCell(39)->GetComponent<RectTransform>()->rect();
    ASSERT_GE(above.min.y, kTop - 0.05f);
    const int lastShown = list_->firstShownCell() + list_->shownCellCount() - 1;
    const engine::UiRect below = list_->ViewForCell(lastShown)->GetComponent<RectTransform>()->rect();
    ASSERT_LT(below.min.y, kTop - kView);

    EXPECT_EQ(taps.ButtonAt((above.min + above.max) * 0.5f), nullptr);
    EXPECT_EQ(taps.ButtonAt({540.0f, below.min.y + 1.0f}), nullptr);
    Drag({540.0f, below.min.y + 1.0f}, {0.0f, 0.0f}, 1);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_TRUE(cells_.clicked.empty());
    // The cell at the viewport's top is tapped where it shows.
    const engine::UiRect first = list_->ViewForCell(40)->GetComponent<RectTransform>()->rect();
    EXPECT_EQ(taps.ButtonAt((first.min + first.max) * 0.5f), list_->ViewForCell(40)->GetComponent<engine::Button>());

    // Drawn: every quad is cut to the viewport, and views wholly outside it leave none.
    engine::SpriteCache sprites;
    engine::CanvasRenderer canvas(sprites);
    std::vector<GameObject*> roots{&list_->gameObject()};
    std::vector<engine::UiQuad> quads;
    canvas.Gather(roots, quads);
    std::size_t inSight = 0;
    for (int cell = list_->firstShownCell(); cell <= lastShown; ++cell) {
        const engine::UiRect r = list_->ViewForCell(cell)->GetComponent<RectTransform>()->rect();
        inSight += r.max.y > kTop - kView && r.min.y < kTop;
    }
    EXPECT_LT(inSight, static_cast<std::size_t>(list_->shownCellCount()));
    EXPECT_EQ(quads.size(), inSight);
    for (const engine::UiQuad& q : quads) {
        EXPECT_TRUE(q.clip.on);
        EXPECT_EQ(q.clip.min, glm::vec2(140.0f, kTop - kView));
        EXPECT_EQ(q.clip.max, glm::vec2(940.0f, kTop));
    }
    EXPECT_NE(list_->gameObject().GetComponent<engine::RectMask>(), nullptr);
}

TEST_F(ScrollListTest, TheWheelOverTheViewportScrollsByItsStep) {
    input_->MouseMove(kCentre);
    input_->Wheel({0.0f, -2.0f});  // towards the user: down the list
    Frames(1);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 2.0f * list_->wheelStep);
    ExpectLayout();
    input_->Wheel({0.0f, 5.0f});  // past the top: stops there, no spring
    Frames(1);
    EXPECT_EQ(list_->scrollPosition(), 0.0f);
    Frames(1);
    EXPECT_EQ(list_->scrollPosition(), 0.0f);
    input_->MouseMove({540.0f, 200.0f});  // below the viewport
    input_->Wheel({0.0f, -2.0f});
    Frames(1);
    EXPECT_EQ(list_->scrollPosition(), 0.0f);
    // The mouse drags like a finger.
    input_->MouseDown(kCentre);
    Frames(1);
    input_->MouseMove(kCentre + glm::vec2(0.0f, 110.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 100.0f);
    input_->MouseUp();
    Frames(1);
}

}  // namespace
