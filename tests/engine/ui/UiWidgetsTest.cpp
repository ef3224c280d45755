// User-interface widgets: rectangles on the canvas of screens of any shape, slider values, the rules
// that let a button take a tap, canvas groups through the hierarchy, and their object-template
// fields, a scrolled list's among them.

#include "engine/core/AssetError.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IScrollListDataSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;

class UiWidgetsTest : public rr::test::EngineTest {};

// Compares the four edges one by one, so a failure names the edge that is off. The tolerance of a
// thousandth of a canvas unit absorbs float rounding, as for the 3413.33 wide canvas of the
// landscape case below.
void ExpectRect(const engine::UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// Canvas coordinates start at the bottom left with y upwards, and the default screen gives a
// canvas of 1080 x 1920. The anchors mark out an area on it, sizeDelta is added to that area's
// size, and anchoredPosition moves the pivot away from the matching point of the area.
TEST_F(UiWidgetsTest, RectOfAnElementOnTheCanvasFollowsAnchorsPivotAndOffsets) {
    // The top-left row traced: both anchors at (0, 1) give the point (0, 1920), the position (10,
    // -20) puts the pivot at (10, 1900), and with the pivot in the box's own top-left corner 200 x
    // 100 reaches right to 210 and down to 1800. The bottom bar's anchors span the width, so a
    // sizeDelta of 0 in x still gives 1080.
    const struct {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec2 min, max;
    } cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935}, {590, 985}},
        {"stretched to the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        {"stretched, inset 20 each side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1060, 1900}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {10, 1800}, {210, 1900}},
        {"bottom bar, full width", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 60}, {0, 30}, {1080, 90}},
        {"pivot right, moved left", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {100, 100}, {975, 910}, {1075, 1010}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created without a parent, so the rectangle is measured against the canvas itself.
        RectTransform& r = GameObject::Create("Element").AddComponent<RectTransform>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
        ExpectRect(r.rect(), c.min, c.max);
    }
}

// The anchors of a child are fractions of the rectangle above it, but rect() still answers in
// canvas coordinates, not relative to the panel.
TEST_F(UiWidgetsTest, RectOfANestedElementIsMeasuredInTheNearestRectAboveIt) {
    GameObject& panel = GameObject::Create("Panel");
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    // With both anchors on one point the anchor area has no size, so sizeDelta is the panel's size
    // itself.
    panelRect.anchorMin = panelRect.anchorMax = {0, 0};
    panelRect.pivot = {0, 0};
    panelRect.anchoredPosition = {100, 200};
    panelRect.sizeDelta = {400, 300};  // (100, 200) to (500, 500)
    // An object without a rectangle in between does not count as a parent rectangle.
    GameObject& group = GameObject::Create("Group", &panel.transform());
    RectTransform& child = GameObject::Create("Child", &group.transform()).AddComponent<RectTransform>();
    // The anchor area is x 300 to 500 and y 200 to 500 on the canvas. The -20 narrows it from 200
    // to 180, and the centred pivot takes half of that from each side: 310 to 490.
    child.anchorMin = {0.5f, 0};
    child.anchorMax = {1, 1};
    child.pivot = {0.5f, 0.5f};
    child.sizeDelta = {-20, 0};  // right half of the panel, 10 in from each side
    ExpectRect(child.rect(), {310, 200}, {490, 500});
    EXPECT_TRUE(child.rect().Contains({400, 350}));
    // x = 305 is inside the anchor area but within the inset, so the hit test has to use the final
    // rectangle.
    EXPECT_FALSE(child.rect().Contains({305, 350}));
}

// The value is clamped first and compared afterwards: what counts as a change is the clamped
// value, not the number passed in. The normalized value is the share of the range covered, so 1 in
// a range of -1 to 3 gives (1 + 1) / 4 = 0.5.
TEST_F(UiWidgetsTest, SliderClampsItsValueAndReportsOnlyChanges) {
    engine::Slider& slider = GameObject::Create("Bar").AddComponent<engine::Slider>();
    // A lower bound other than zero shows that the fraction is measured from minValue; value /
    // maxValue would give a third for the value 1.
    slider.minValue = -1.0f;
    slider.maxValue = 3.0f;
    std::vector<float> reported;
    slider.onValueChanged.AddListener([&](float v) { reported.push_back(v); });

    const struct {
        float set, value, normalized;
    } steps[] = {
        {1.0f, 1.0f, 0.5f},
        {1.0f, 1.0f, 0.5f},  // same value: no report
        {7.0f, 3.0f, 1.0f},
        {9.0f, 3.0f, 1.0f},  // clamped to the same value: no report
        {-4.0f, -1.0f, 0.0f},
        {std::numeric_limits<float>::infinity(), 3.0f, 1.0f},
        {std::nanf(""), -1.0f, 0.0f},  // NaN reads as the bottom, never as a NaN bar
    };
    for (const auto& s : steps) {
        slider.setValue(s.set);
        EXPECT_FLOAT_EQ(slider.value(), s.value) << "set " << s.set;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), s.normalized) << "set " << s.set;
    }
    // Seven calls, five reports: the repeated 1 and the 9 clamped to an unchanged 3 stay silent,
    // while infinity and NaN each move the bar to its other end and are reported as the clamped
    // number.
    EXPECT_THAT(reported, ::testing::ElementsAre(1.0f, 3.0f, -1.0f, 3.0f, -1.0f));

    // A copy takes the value along but not the listeners, so changing it does not report to those
    // who listen to the source.
    engine::Slider copy(slider);
    EXPECT_FLOAT_EQ(copy.value(), -1.0f);
    EXPECT_EQ(copy.onValueChanged.ListenerCount(), 0u);

    slider.maxValue = slider.minValue;  // an empty range: nothing to fill, and no division by zero
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
}

// Click() returns whether the tap was taken. A refused tap must leave no trace: neither the
// button's own listeners nor the engine-wide ones hear of it. Every row gets a fresh hierarchy, so
// no lock carries over into the next.
TEST_F(UiWidgetsTest, ButtonTakesATapOnlyWhenInteractableActiveAndNotLockedByAGroupAndAnnouncesIt) {
    enum class Lock { None, ButtonOff, ButtonDisabled, ObjectInactive, ParentInactive, GroupHere, GroupAbove,
                      GroupAboveOpen, GroupAboveLockedButDisabledComponent };
    const struct {
        const char* what;
        Lock lock;
        bool clicks;
    } cases[] = {
        {"plain button", Lock::None, true},
        {"not interactable", Lock::ButtonOff, false},
        {"component disabled", Lock::ButtonDisabled, false},
        {"object inactive", Lock::ObjectInactive, false},
        {"parent inactive", Lock::ParentInactive, false},
        {"locked group on its own object", Lock::GroupHere, false},
        {"locked group two levels up", Lock::GroupAbove, false},
        {"open group above", Lock::GroupAboveOpen, true},
        {"locked group whose component is disabled", Lock::GroupAboveLockedButDisabledComponent, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& screen = GameObject::Create("Screen");
        // Row gets no group in any case, so a lock on Screen has to be found past an object that
        // has none.
        GameObject& row = GameObject::Create("Row", &screen.transform());
        GameObject& object = GameObject::Create("Button", &row.transform());
        engine::Button& button = object.AddComponent<engine::Button>();
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        // The engine-wide announcement comes with every click taken, naming the button, before its own listeners.
        int announced = 0;
        // anyClicked() is shared between buttons, so this connection must end with the pass of the
        // loop. A listener left over from an earlier row would compare the next button with its
        // own and write to counters that are gone.
        const engine::ScopedConnection any = engine::Button::anyClicked().AddListener([&](const engine::Button& b) {
            EXPECT_EQ(&b, &button);
            EXPECT_EQ(clicks, 0);
            ++announced;
        });
        switch (c.lock) {
            case Lock::None: break;
            case Lock::ButtonOff: button.interactable = false; break;
            case Lock::ButtonDisabled: button.setEnabled(false); break;
            case Lock::ObjectInactive: object.SetActive(false); break;
            case Lock::ParentInactive: screen.SetActive(false); break;
            case Lock::GroupHere: object.AddComponent<engine::CanvasGroup>().interactable = false; break;
            case Lock::GroupAbove: screen.AddComponent<engine::CanvasGroup>().interactable = false; break;
            // Nothing is set on the group: a new one starts out interactable, so merely having a
            // group above does not lock the button.
            case Lock::GroupAboveOpen: screen.AddComponent<engine::CanvasGroup>(); break;
            case Lock::GroupAboveLockedButDisabledComponent: {
                auto& group = screen.AddComponent<engine::CanvasGroup>();
                group.interactable = false;
                // The flag stays false; only the component is switched off, and that alone must
                // lift the lock.
                group.setEnabled(false);
                break;
            }
        }
        EXPECT_EQ(button.Click(), c.clicks);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // Holds for refused taps as well, where both counts are 0.
        EXPECT_EQ(announced, clicks);
    }
}

// The effective values combine a group with the enabled groups above it, across objects that have
// none. Alphas multiply, here 0.5 * 0.4 = 0.2, while for interaction a single locked group is
// enough.
TEST_F(UiWidgetsTest, CanvasGroupAlphaMultipliesAndAnyLockedGroupAboveLocks) {
    GameObject& root = GameObject::Create("Root");
    auto& top = root.AddComponent<engine::CanvasGroup>();
    GameObject& middle = GameObject::Create("Middle", &root.transform());  // no group here
    GameObject& leaf = GameObject::Create("Leaf", &middle.transform());
    auto& inner = leaf.AddComponent<engine::CanvasGroup>();
    top.alpha = 0.5f;
    inner.alpha = 0.4f;
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.2f);
    // Alpha works downwards only: the leaf's 0.4 does not dim the root.
    EXPECT_FLOAT_EQ(top.EffectiveAlpha(), 0.5f);
    EXPECT_TRUE(inner.EffectiveInteractable());

    top.interactable = false;
    EXPECT_FALSE(inner.EffectiveInteractable());
    // The lock from above is not written into the group's own flag, so lifting it up there brings
    // back what the group itself had set.
    EXPECT_TRUE(inner.interactable);
    top.setEnabled(false);  // a disabled group above has no say
    EXPECT_TRUE(inner.EffectiveInteractable());
    // Disabling the upper group also takes its 0.5 out of the product.
    EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.4f);
}

// The same two objects are measured on one screen after another, so a rectangle kept from the size
// before would fail.
TEST_F(UiWidgetsTest, RootsSpanTheCanvasOfTheScreenAsItIsNow) {
    // A stretched root and a bar pinned 20 pixels below its top.
    GameObject& root = GameObject::Create("Screen");
    auto& rect = root.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    GameObject& bar = GameObject::Create("Bar", &root.transform());
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    barRect.anchoredPosition = {0, -20};
    barRect.sizeDelta = {0, 100};
    // The expected canvas follows from one scale for both axes, the smaller of width / 1080 and
    // height / 1920. For 1920 x 1080 that is 1080 / 1920 = 0.5625, so the canvas is 1920 high and
    // 1920 / 0.5625 = 3413.33 wide. For 1080 x 2400 the scale is 1 and the extra height goes to
    // the canvas.
    const struct {
        glm::ivec2 screen;
        glm::vec2 canvas;
    } cases[] = {{{540, 960}, {1080, 1920}}, {{1080, 2400}, {1080, 2400}}, {{1920, 1080}, {1920.0f * 1920.0f / 1080.0f, 1920}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        input_->SetScreenSize(c.screen.x, c.screen.y);
        Frames(1);
        ExpectRect(rect.rect(), {0, 0}, c.canvas);
        // The bar hangs from the top edge: on the canvas 2400 high it runs from 2280 to 2380, and
        // its sizeDelta of 0 in x keeps it as wide as the root.
        ExpectRect(barRect.rect(), {0, c.canvas.y - 120}, {c.canvas.x, c.canvas.y - 20});
    }
}

// Builds objects from JSON documents. Build looks the type names up in registry_, so the UI
// components are registered in the constructor, before a test body can call it. GoogleTest makes a
// new fixture for each test, so each has a registry of its own. The path handed to the reader is
// the one error messages must quote.
class UiTemplateTest : public rr::test::EngineTest {
protected:
    UiTemplateTest() { engine::RegisterUiComponents(registry_); }
    GameObject& Build(const nlohmann::json& document) {
        return engine::BuildObjectTemplate(document, "Hud", "ui/Hud.prefab.json", registry_);
    }
    engine::ComponentRegistry registry_;
};

TEST_F(UiTemplateTest, ReadsEveryWidgetsFields) {
    const auto document = nlohmann::json::parse(R"({
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -10], "sizeDelta": [0, 120]},
            {"type": "CanvasGroup", "alpha": 0.25, "interactable": false, "blocksRaycasts": false}
        ],
        "children": [
            {"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 2, "value": 5,
                                            "fillColor": [1, 0, 0]}]},
            {"name": "Score", "components": [{"type": "Text", "text": "0"}]},
            {"name": "Star", "components": [{"type": "Image", "sprite": "star", "color": [1, 1, 0, 0.5],
                                             "fillMethod": "Radial360", "fillAmount": 0.75}]},
            {"name": "Play", "components": [{"type": "Button", "interactable": false}]}
        ]})");
    GameObject& hud = Build(document);
    auto* rect = hud.GetComponent<RectTransform>();
    // ASSERT rather than EXPECT, as the next line dereferences the pointer.
    ASSERT_NE(rect, nullptr);
    // Pinned to the top edge: 1920 - 10 = 1910 is the bar's top, and its height of 120 puts the
    // bottom at 1790.
    ExpectRect(rect->rect(), {0, 1790}, {1080, 1910});
    auto* group = hud.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);

    auto* slider = hud.transform().Find("Bar")->gameObject().GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);  // clamped into the range given before it
    // Three numbers are enough for a colour and leave alpha at 1. The image's colour has four and
    // keeps its 0.5.
    EXPECT_EQ(slider->fillColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(hud.transform().Find("Score")->gameObject().GetComponent<engine::Text>()->text, "0");
    auto* image = hud.transform().Find("Star")->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "star");
    EXPECT_EQ(image->fillMethod, engine::Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(image->color.w, 0.5f);
    EXPECT_FALSE(hud.transform().Find("Play")->gameObject().GetComponent<engine::Button>()->interactable);
}

// Fifty cells of 100 canvas pixels, each a copy of one row template.
class Rows final : public engine::IScrollListDataSource {
public:
    // A row is anchored to its parent's top edge and stretched across the width. row_ has a member
    // initializer, so it exists before this body runs.
    Rows() {
        auto& rect = row_.AddComponent<RectTransform>();
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
    }
    int NumberOfCells(const engine::ScrollList&) override { return 50; }
    // Fifty cells of this size make 5000 canvas pixels of content, the number behind the scroll
    // limit checked below.
    float CellSize(const engine::ScrollList&, int) override { return 100.0f; }
    GameObject& CellView(engine::ScrollList& list, int) override { return list.DequeueView(row_); }

private:
    GameObject& row_ = GameObject::CreateTemplate("Row");
};

TEST_F(UiTemplateTest, AListFromATemplateFindsItsPartsByPathAndScrolls) {
    const auto document = nlohmann::json::parse(R"({
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "ScrollList", "viewport": "Viewport", "content": "Viewport/Content", "margin": 0,
             "dragThreshold": 5, "wheelStep": 50, "scrollDuration": 0.5, "decelerationRate": 0.5,
             "elasticity": 0.2, "resistance": 0.4, "stopSpeed": 20}
        ],
        "children": [
            {"name": "Viewport", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -920]}],
             "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}
        ]})");
    // Build returns the template and the test works on an instance of it. The paths must therefore
    // lead to the instance's own children: the checks below compare with objects found under made,
    // which pointers into the template would fail.
    GameObject& made = engine::Instantiate(Build(document));
    auto* list = made.GetComponent<engine::ScrollList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->viewport, made.transform().Find("Viewport")->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(list->content, made.transform().Find("Viewport/Content")->gameObject().GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(list->dragThreshold, 5.0f);
    EXPECT_FLOAT_EQ(list->scrollDuration, 0.5f);
    // These settings stand flat beside the others in the JSON but are grouped under motion in the
    // component.
    EXPECT_FLOAT_EQ(list->motion.decelerationRate, 0.5f);
    EXPECT_FLOAT_EQ(list->motion.elasticity, 0.2f);
    EXPECT_FLOAT_EQ(list->motion.resistance, 0.4f);
    EXPECT_FLOAT_EQ(list->motion.stopSpeed, 20.0f);

    Rows rows;
    list->SetDataSource(&rows);
    // The viewport is 1000 x 1000 at (40, 460): ten cells in sight, no margin.
    EXPECT_EQ(list->shownCellCount(), 10);
    // 5000 of content less the 1000 in view.
    EXPECT_FLOAT_EQ(list->maxScrollPosition(), 4000.0f);
    input_->MouseMove({270.0f, 480.0f});  // window pixels at half scale: the viewport's middle
    // Three notches of wheelStep 50 scroll by 150, negative y leading towards later cells. Cell 0
    // covers 0 to 100 and is out of sight by then, so cell 1 is the first one shown.
    input_->Wheel({0.0f, -3.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 150.0f);
    EXPECT_EQ(list->firstShownCell(), 1);
    // The document gives the viewport no RectMask, yet it must have one once the list is running.
    EXPECT_NE(list->viewport->gameObject().GetComponent<engine::RectMask>(), nullptr);
}

// The message must hold both the file and the JSON pointer of the offending member, with
// /components/0 for the first component. A negative sizeDelta is refused here, where no anchors
// stretch the element; the list above may use -80 and -920 because its viewport spans the parent.
// A name the component does not know, such as interactible, is an error instead of being skipped.
TEST_F(UiTemplateTest, BadFieldsNameTheMemberInTheError) {
    // Where two members contradict each other, as minValue 2 and maxValue 1 do, the error points
    // at maxValue.
    const struct {
        const char* component;
        const char* member;
    } cases[] = {
        {R"({"type": "RectTransform", "pivot": [0.5]})", "/components/0/pivot"},
        {R"({"type": "RectTransform", "sizeDelta": [-10, 10]})", "/components/0/sizeDelta"},
        {R"({"type": "CanvasGroup", "alpha": 1.5})", "/components/0/alpha"},
        {R"({"type": "Image", "fillMethod": "Spiral"})", "/components/0/fillMethod"},
        {R"({"type": "Image", "fillAmount": -0.1})", "/components/0/fillAmount"},
        {R"({"type": "Slider", "minValue": 2, "maxValue": 1})", "/components/0/maxValue"},
        {R"({"type": "Button", "interactible": true})", "/components/0/interactible"},
        {R"({"type": "ScrollList", "margin": -1})", "/components/0/margin"},
        {R"({"type": "ScrollList", "decelerationRate": 2})", "/components/0/decelerationRate"},
        {R"({"type": "ScrollList", "viewport": "Nowhere"})", "/components/0/viewport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // nlohmann reads a brace list of name and value pairs as an object. The explicit array()
        // keeps the lone component inside an array, which is what puts the index 0 into the
        // expected pointers.
        const auto document = nlohmann::json{{"components", nlohmann::json::array({nlohmann::json::parse(c.component)})}};
        try {
            Build(document);
            // Reached only when Build accepted the bad member. It records a failure without
            // leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("ui/Hud.prefab.json"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.member));
        }
    }
}

}  // namespace
