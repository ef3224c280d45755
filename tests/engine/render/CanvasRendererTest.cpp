// The user interface as quads: the canvas in windows of any shape, drawing order, poses (punch
// scale, turned elements, nested), canvas-group alpha, rect-mask clips, fills, sliders, the
// pressed look, sprites.

#include "engine/core/Log.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/engine/render/CanvasTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Image;
using engine::UiQuad;

// Builds small trees of interface objects, gathers them into a flat list of quads and checks that
// list. Order in the list is drawing order, so most tests find a quad by its index and use colours
// to tell elements apart. Corners run bottom left, bottom right, top right, top left, in canvas
// units with y upwards. What a parent does to its children (pose, alpha, clip) is checked on the
// children's quads. The first test stands apart and covers the mapping between canvas and window
// that those units rest on.
void ExpectPoint(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Adds shorthand for placing elements to the shared canvas rig. Objects made without a parent
// become roots, which lay out against the whole canvas.
class CanvasRendererTest : public rr::test::CanvasTest {
protected:
    // An element centred at `centre` of the parent (or the canvas) with the given size.
    GameObject& Element(const std::string& name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // Both anchors sit at the parent's bottom-left corner, so positions are measured from
        // there and sizeDelta is the full size, whatever the size of the parent.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return object;
    }
    Image& ImageAt(const std::string& name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
        return Element(name, centre, size, parent).AddComponent<Image>();
    }
};

// The scale is the smaller of width / 1080 and height / 1920, and the canvas is the window divided
// by it. For 1920 x 1080 that is min(1.78, 0.5625) = 0.5625, giving 3413 x 1920: one side fits
// exactly and the other gains room, so the canvas never falls below 1080 x 1920.
TEST(CanvasMappingTest, TheCanvasMatchesTheTighterSideAndCoversTheWholeWindow) {
    const struct {
        glm::ivec2 window;
        float scale;
        glm::vec2 size;
    } cases[] = {
        {{540, 960}, 0.5f, {1080.0f, 1920.0f}},
        {{1080, 1920}, 1.0f, {1080.0f, 1920.0f}},
        {{1080, 2400}, 1.0f, {1080.0f, 2400.0f}},                     // 9:20: taller
        {{1920, 1080}, 1080.0f / 1920.0f, {1920.0f * 1920.0f / 1080.0f, 1920.0f}},  // 16:9: about 3413 wide
        {{1000, 1000}, 1000.0f / 1920.0f, {1920.0f, 1920.0f}},
        {{0, 0}, 1.0f / 1920.0f, {1920.0f, 1920.0f}},                 // no window yet: one pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
        const auto mapping = engine::CanvasMapping::ForScreen(c.window);
        EXPECT_FLOAT_EQ(mapping.scale, c.scale);
        ExpectPoint(mapping.size, c.size, "size");
        ExpectPoint(mapping.offset, {0.0f, 0.0f}, "offset");
        EXPECT_GE(mapping.size.x, 1080.0f);
        EXPECT_GE(mapping.size.y, 1920.0f);
        // The canvas's top-right corner is the window's, and back.
        const glm::vec2 window = glm::max(glm::vec2(c.window), glm::vec2(1.0f));
        ExpectPoint(mapping.ToScreen(mapping.size), window, "top right");
        ExpectPoint(mapping.ToCanvas(window), mapping.size, "back");
    }
}

TEST_F(CanvasRendererTest, RootsInCreationOrderThenParentsBeforeChildrenInOrder) {
    // Spans (150, 150) to (250, 250); its children are placed from that bottom-left corner.
    GameObject& first = Element("First", {200, 200}, {100, 100});
    first.AddComponent<Image>().color = {1, 0, 0, 1};
    ImageAt("FirstA", {0, 0}, {10, 10}, &first).color = {1, 1, 0, 1};
    GameObject& holder = GameObject::Create("Holder", &first.transform());  // no rectangle: passed through
    ImageAt("HeldB", {0, 0}, {10, 10}, &holder).color = {1, 0, 1, 1};
    ImageAt("Second", {600, 600}, {100, 100}).color = {0, 1, 0, 1};
    ImageAt("Off", {600, 600}, {100, 100}).gameObject().SetActive(false);
    ImageAt("Disabled", {600, 600}, {100, 100}).setEnabled(false);
    GameObject& outside = GameObject::Create("NotUi");  // a root under a plain object counts too
    ImageAt("UnderPlain", {10, 10}, {10, 10}, &outside).color = {0, 0, 1, 1};

    const auto quads = Gather();
    std::vector<glm::vec4> colours;
    for (const UiQuad& q : quads) colours.push_back(q.color);
    // The walk goes depth first: First, its children, then Second, and the inactive and disabled
    // images leave no quad. A child thus covers its parent, and a later root covers an earlier one
    // with all its children.
    EXPECT_THAT(colours, ::testing::ElementsAre(glm::vec4(1, 0, 0, 1), glm::vec4(1, 1, 0, 1), glm::vec4(1, 0, 1, 1),
                                                glm::vec4(0, 1, 0, 1), glm::vec4(0, 0, 1, 1)));
    // Children lay out in the parent's rectangle, through objects without one.
    ASSERT_EQ(quads.size(), 5u);
    // HeldB is centred on First's bottom-left corner (150, 150) and is 10 wide, so it starts at
    // 145. Had the holder broken the chain, it would sit at the canvas corner instead.
    ExpectPoint(quads[2].corners[0], {145, 145}, "child of the pass-through object");
}

TEST_F(CanvasRendererTest, PosesScaleAndTurnAboutThePivotDownTheTree) {
    // 200 x 100 centred at (200, 250): corners (100, 200) to (300, 300).
    Image& turned = ImageAt("Turned", {200, 250}, {200, 100});
    // A quarter turn takes an offset (x, y) from the pivot to (-y, x). The bottom-left offset
    // (-100, -50) becomes (50, -100), which puts that corner at (250, 150). Corners keep their
    // names when turned, so the sprite turns with the quad.
    turned.transform().setLocalEulerAngles({0, 0, 90});
    // Scaled 2x about a bottom-left pivot at (500, 500).
    GameObject& grown = Element("Grown", {0, 0}, {100, 50});
    auto& rect = *grown.GetComponent<engine::RectTransform>();
    // With the pivot at the bottom left, anchoredPosition places that corner and the scale grows
    // the box up and to the right only: 100 x 50 becomes 200 x 100, ending at (700, 600).
    rect.pivot = {0, 0};
    rect.anchoredPosition = {500, 500};
    grown.AddComponent<Image>();
    grown.transform().setLocalScale({2, 2, 1});
    // Its child, 10 x 10 at the parent's centre (550, 525), follows the parent's scale.
    ImageAt("Child", {50, 25}, {10, 10}, &grown);

    const auto quads = Gather();
    ASSERT_EQ(quads.size(), 3u);
    // Turned a quarter counter-clockwise about (200, 250).
    ExpectPoint(quads[0].corners[0], {250, 150}, "turned bottom left");
    ExpectPoint(quads[0].corners[1], {250, 350}, "turned bottom right");
    ExpectPoint(quads[0].corners[2], {150, 350}, "turned top right");
    ExpectPoint(quads[0].corners[3], {150, 150}, "turned top left");
    ExpectPoint(quads[1].corners[0], {500, 500}, "grown pivot stays");
    ExpectPoint(quads[1].corners[2], {700, 600}, "grown top right");
    // The offset (50, 25) from the parent's pivot doubles to (100, 50), so the child's centre
    // lands on (600, 550). Its half-size doubles from 5 to 10, giving 590 and 540.
    ExpectPoint(quads[2].corners[0], {590, 540}, "child bottom left");
    ExpectPoint(quads[2].corners[2], {610, 560}, "child top right");
}

TEST_F(CanvasRendererTest, CanvasGroupsMultiplyAlphaAndAFadedOutSubtreeIsSkipped) {
    GameObject& panel = Element("Panel", {540, 960}, {400, 400});
    panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Element("Inner", {200, 200}, {100, 100}, &panel);
    inner.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    // A second group on the same object, with alpha 0: were it counted, the whole subtree would
    // vanish and no quad would be left.
    auto& ignored = inner.AddComponent<engine::CanvasGroup>();
    ignored.alpha = 0.0f;
    ignored.setEnabled(false);  // a disabled group has no say
    inner.AddComponent<Image>().color = {1, 1, 1, 0.8f};
    GameObject& gone = Element("Gone", {200, 200}, {100, 100}, &panel);
    gone.AddComponent<engine::CanvasGroup>().alpha = 0.0f;
    ImageAt("UnderGone", {0, 0}, {10, 10}, &gone);

    const auto quads = Gather();
    ASSERT_EQ(quads.size(), 1u);
    // 0.5 from the panel, 0.5 from the inner group and 0.8 from the image's own colour: 0.5 * 0.5
    // * 0.8 = 0.2.
    EXPECT_NEAR(quads[0].color.w, 0.2f, 1e-6f);
}

TEST_F(CanvasRendererTest, RectMasksClipTheirSubtreeAndMasksInsideMasksMeet) {
    // A 400 x 400 window at (340, 760) to (740, 1160); its own picture is not clipped.
    GameObject& window = Element("Window", {540, 960}, {400, 400});
    window.AddComponent<engine::RectMask>();
    window.AddComponent<Image>().color = {1, 0, 0, 1};
    ImageAt("Straddling", {0, 0}, {100, 100}, &window).color = {0, 1, 0, 1};  // (290, 710) to (390, 810)
    // Its centre is at (140, 560), so it ends at x = 190, well left of the window's edge at 340.
    ImageAt("Outside", {-200, -200}, {100, 100}, &window);                    // wholly outside: left out
    GameObject& holder = GameObject::Create("Holder", &window.transform());     // no rectangle: passes the clip on
    GameObject& inner = Element("Inner", {350, 350}, {200, 200}, &holder);      // (590, 1010) to (790, 1210)
    inner.AddComponent<engine::RectMask>();
    inner.AddComponent<Image>().color = {0, 0, 1, 1};
    // Covers the same area as Inner and carries both masks: (590, 1010) to (790, 1210) met with
    // the window's (340, 760) to (740, 1160) leaves (590, 1010) to (740, 1160).
    ImageAt("Deep", {100, 100}, {200, 200}, &inner).color = {1, 1, 0, 1};
    // A turned mask clips to the upright bounds of its rectangle as shown: 200 x 100 at (200, 200)
    // turned a quarter shows from (150, 100) to (250, 300).
    GameObject& turned = Element("Turned", {200, 200}, {200, 100});
    turned.AddComponent<engine::RectMask>();
    turned.transform().setLocalEulerAngles({0, 0, 90});
    // Larger than the mask on every side, and a child of the turned object, so its clip can only
    // come from the mask's bounds.
    ImageAt("UnderTurned", {100, 50}, {400, 400}, &turned).color = {0, 1, 1, 1};
    GameObject& off = Element("Off", {900, 300}, {100, 100});
    // A disabled mask must not clip, so the child below it carries no clip although it sticks out
    // on all sides.
    off.AddComponent<engine::RectMask>().setEnabled(false);
    ImageAt("UnderOff", {50, 50}, {300, 300}, &off).color = {1, 0, 1, 1};

    const auto quads = Gather();
    // Nine elements, six quads: Outside is dropped, and Turned and Off have a mask but no picture.
    ASSERT_EQ(quads.size(), 6u);
    const struct {
        glm::vec4 colour;
        bool on;
        glm::vec2 min, max;
    } want[] = {
        {{1, 0, 0, 1}, false, {}, {}},
        {{0, 1, 0, 1}, true, {340, 760}, {740, 1160}},
        {{0, 0, 1, 1}, true, {340, 760}, {740, 1160}},
        {{1, 1, 0, 1}, true, {590, 1010}, {740, 1160}},
        {{0, 1, 1, 1}, true, {150, 100}, {250, 300}},
        {{1, 0, 1, 1}, false, {}, {}},
    };
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[i].color, want[i].colour);
        EXPECT_EQ(quads[i].clip.on, want[i].on);
        // The corners of a clip that is off carry no meaning and are not compared.
        if (!want[i].on) continue;
        ExpectPoint(quads[i].clip.min, want[i].min, "clip min");
        ExpectPoint(quads[i].clip.max, want[i].max, "clip max");
    }
    // Quads of one texture but another clip take a draw call of their own.
    engine::RenderFrame frame;
    frame.ui = quads;
    std::vector<const void*> scratch;
    // Neighbours with equal clips share a call, and colour does not split them. The runs are
    // Window, then Straddling with Inner, then Deep, UnderTurned and UnderOff: 5 calls for 6
    // quads.
    EXPECT_EQ(engine::NullBackend::Count(frame, scratch).drawCalls, 5);
}

TEST_F(CanvasRendererTest, FillsSlidersAndThePressedLook) {
    Image& bar = ImageAt("Bar", {200, 100}, {400, 20});  // x from 0 to 400
    // A horizontal fill cuts the quad itself: half of 400 ends at x = 200, and the texture
    // coordinates stop at 0.5 so the picture is cut off, not squeezed.
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    Image& timer = ImageAt("Timer", {500, 500}, {100, 100});
    // A radial fill cannot be cut into a rectangle. The quad keeps its full size and carries the
    // mode and amount along for the backend.
    timer.fillMethod = Image::FillMethod::Radial360;
    timer.fillAmount = 0.25f;
    Image& empty = ImageAt("Empty", {500, 500}, {100, 100});
    empty.fillMethod = Image::FillMethod::Horizontal;
    empty.fillAmount = 0.0f;
    GameObject& progress = Element("Progress", {300, 800}, {400, 30});  // x from 100 to 500
    auto& slider = progress.AddComponent<engine::Slider>();
    slider.backgroundColor = {0, 0, 0, 0.5f};
    slider.fillColor = {1, 0.8f, 0.2f, 1};
    // A slider gives two quads, the background first so that the fill lies over it. A value of
    // 0.25 over a width of 400 fills 100 units, from x = 100 to 200.
    slider.setValue(0.25f);
    Image& face = ImageAt("Button", {800, 300}, {200, 100});
    face.color = {1.0f, 0.5f, 0.25f, 1.0f};
    face.gameObject().AddComponent<engine::Button>().pressed = true;

    const auto quads = Gather();
    // One each for the bar, the timer and the button face, and two for the slider. The empty bar
    // gives none, which is why the slider starts at index 2.
    ASSERT_EQ(quads.size(), 5u);
    ExpectPoint(quads[0].corners[0], {0, 90}, "half bar left");
    ExpectPoint(quads[0].corners[2], {200, 110}, "half bar right");
    ExpectPoint(quads[0].uvs[2], {0.5f, 1.0f}, "half bar uv");
    EXPECT_EQ(quads[1].fill, engine::UiFill::Radial360);
    EXPECT_FLOAT_EQ(quads[1].fillAmount, 0.25f);
    ExpectPoint(quads[1].corners[2], {550, 550}, "radial quad whole");
    // The empty fill shows nothing; the slider's background spans the bar, its fill a quarter.
    ExpectPoint(quads[2].corners[2], {500, 815}, "slider background");
    EXPECT_EQ(quads[2].color, glm::vec4(0, 0, 0, 0.5f));
    ExpectPoint(quads[3].corners[0], {100, 785}, "slider fill left");
    ExpectPoint(quads[3].corners[2], {200, 815}, "slider fill right");
    EXPECT_EQ(quads[3].color, glm::vec4(1, 0.8f, 0.2f, 1));
    // Pressing multiplies red, green and blue by 0.8, so 1, 0.5 and 0.25 become 0.8, 0.4 and 0.2.
    // Alpha is left alone, or a pressed button would turn see-through.
    EXPECT_NEAR(quads[4].color.x, 0.8f, 1e-6f);
    EXPECT_NEAR(quads[4].color.y, 0.4f, 1e-6f);
    EXPECT_NEAR(quads[4].color.z, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(quads[4].color.w, 1.0f);
}

TEST_F(CanvasRendererTest, ImagesShowTheirSpriteAndAMissingSpriteShowsNothing) {
    const auto star = std::make_shared<const engine::Sprite>("Star", 1, 1, std::vector<std::uint8_t>(4, 255));
    // The lambda holds star by reference, so it may be called only while this test body runs. A
    // null result means the name is unknown.
    sprites_.SetSource([&](const std::string& name) { return name == "Star" ? star : nullptr; });
    ImageAt("Star", {100, 100}, {50, 50}).sprite = "Star";
    ImageAt("Plain", {100, 100}, {50, 50});
    ImageAt("Lost", {100, 100}, {50, 50}).sprite = "Lost";

    engine::LogCapture log;
    const auto quads = Gather();
    ASSERT_EQ(quads.size(), 2u);
    // The quad's texture is the address of the sprite, so the sprite has to outlive the gathered
    // quads; here star keeps it alive.
    EXPECT_EQ(quads[0].texture, star.get());
    // A null texture marks an image with no sprite named, drawn in its plain colour. Lost does
    // name one, so it is left out and does not appear as a blank box.
    EXPECT_EQ(quads[1].texture, nullptr);
    // Gathering happens again for every frame, so the second pass checks that the missing sprite
    // is reported once and does not flood the log.
    Gather();
    EXPECT_EQ(log.count("sprite 'Lost' not found"), 1);
}

}  // namespace
