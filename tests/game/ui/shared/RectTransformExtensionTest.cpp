// Layout helpers: a copied layout lands on the same rectangle; SetAsFull fills the parent; the
// bounds and the screen rectangle follow the element's pose.

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/shared/RectTransformExtension.h"
#include "game/ui/shared/UIUtils.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class RectTransformExtensionTest : public test::EngineTest {
protected:
    // A null parent makes the element a root.
    engine::RectTransform& Element(const char* name, engine::Transform* parent) {
        return engine::GameObject::Create(name, parent).AddComponent<engine::RectTransform>();
    }
};

TEST_F(RectTransformExtensionTest, CopyAndFullLayoutsGiveTheExpectedRectangles) {
    engine::RectTransform& parent = Element("Parent", nullptr);
    parent.sizeDelta = {600.0f, 400.0f};
    engine::RectTransform& source = Element("Source", &parent.transform());
    // The anchors span the left half of the parent's top edge, so the width is 0.5 x 600 - 20 =
    // 280 and the height is 90. The uneven anchors, pivot, position and size make a field that was
    // not copied show up in the comparison.
    source.anchorMin = {0.0f, 1.0f};
    source.anchorMax = {0.5f, 1.0f};
    source.pivot = {0.2f, 0.7f};
    source.anchoredPosition = {30.0f, -40.0f};
    source.sizeDelta = {-20.0f, 90.0f};
    engine::RectTransform& target = Element("Target", &parent.transform());
    RectTransformExtension::CopyFrom(target, source);
    EXPECT_EQ(target.rect().min, source.rect().min);
    EXPECT_EQ(target.rect().max, source.rect().max);
    EXPECT_EQ(target.pivot, source.pivot);

    // The target still carries the copied offsets and anchors here, so filling the parent also
    // proves that they are reset.
    RectTransformExtension::SetAsFull(target);
    EXPECT_EQ(target.rect().min, parent.rect().min);
    EXPECT_EQ(target.rect().max, parent.rect().max);
}

TEST_F(RectTransformExtensionTest, BoundsAndScreenRectangleOfAScaledElement) {
    input_->SetScreenSize(540, 960);  // half the reference canvas
    Frames(1);
    engine::RectTransform& element = Element("Badge", nullptr);
    element.anchoredPosition = {100.0f, 200.0f};
    element.sizeDelta = {200.0f, 100.0f};
    element.transform().setLocalScale({2.0f, 2.0f, 1.0f});

    // Bounds are in canvas units and include the scale: the centre is (540 + 100, 960 + 200), and
    // the size is 200 x 100 doubled to 400 x 200.
    const engine::Bounds bounds = RectTransformExtension::GetRectTransformBounds(element);
    EXPECT_EQ(bounds.center, glm::vec3(640.0f, 1160.0f, 0.0f));  // the canvas centre plus the offset
    EXPECT_EQ(bounds.size(), glm::vec3(400.0f, 200.0f, 0.0f));

    // The screen is half the canvas, so 400 x 200 units become 200 x 100 pixels around (320, 580).
    // x is the left edge, 220. y counts down from the top of the screen to the upper edge: 960 -
    // 580 - 50 = 330.
    const ScreenRect screen = RectTransformExtension::ToScreenSpace(element);
    EXPECT_FLOAT_EQ(screen.width, 200.0f);
    EXPECT_FLOAT_EQ(screen.height, 100.0f);
    EXPECT_FLOAT_EQ(screen.x, 320.0f - 100.0f);
    EXPECT_FLOAT_EQ(screen.y, (960.0f - 580.0f) - 50.0f);
}

TEST_F(RectTransformExtensionTest, SetImageAlphaKeepsTheColour) {
    auto& image = engine::GameObject::Create("Star").AddComponent<engine::Image>();
    // Three different channel values, so one that is overwritten or swapped would be noticed.
    image.color = {0.2f, 0.4f, 0.6f, 1.0f};
    UIUtils::SetImageAlpha(image, 0.25f);
    EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

}  // namespace
}  // namespace rr
