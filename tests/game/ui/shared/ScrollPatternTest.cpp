// The scrolling pattern moves the picture's texture rectangle by its speed and wraps back to 0
// after a whole height; the canvas draws the quad with the uvs of that rectangle.

#include "engine/core/GameObject.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/shared/ScrollPattern.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

class ScrollPatternTest : public test::EngineTest {
protected:
    ScrollPatternTest() {
        engine::GameObject& object = engine::GameObject::Create("Pattern");
        object.AddComponent<engine::RectTransform>();
        image_ = &object.AddComponent<engine::Image>();
        image_->uvRect = {0.25f, 0.0f, 2.0f, 3.0f};
        pattern_ = &object.AddComponent<ScrollPattern>();
    }

    engine::Image* image_ = nullptr;
    ScrollPattern* pattern_ = nullptr;
};

TEST_F(ScrollPatternTest, MovesVerticallyByItsSpeedAndWrapsAfterAWholeHeight) {
    engine_.RunFor(1.0);
    EXPECT_NEAR(image_->uvRect.y, -0.2f, 0.01f);
    EXPECT_EQ(image_->uvRect.x, 0.25f);
    EXPECT_EQ(image_->uvRect.z, 2.0f);
    EXPECT_EQ(image_->uvRect.w, 3.0f);
    engine_.RunFor(4.1);  // -1 is reached at about 5 s: back to 0 and on from there
    EXPECT_GT(image_->uvRect.y, -0.05f);
    EXPECT_LE(image_->uvRect.y, 0.0f);

    // Upwards: +1 is reached after about 2 s, and 0.5 s later it is a quarter height on from 0.
    pattern_->scrollSpeed = 0.5f;
    engine_.RunFor(2.5);
    EXPECT_GT(image_->uvRect.y, 0.15f);
    EXPECT_LT(image_->uvRect.y, 0.3f);
}

TEST_F(ScrollPatternTest, TheCanvasDrawsThePartOfThePictureTheRectangleNames) {
    image_->uvRect = {0.5f, -0.25f, 2.0f, 1.0f};
    std::vector<engine::GameObject*> roots;
    engine::FindCanvasRoots(engine_, roots);
    engine::SpriteCache sprites;
    engine::CanvasRenderer canvas(sprites);
    std::vector<engine::UiQuad> quads;
    canvas.Gather(roots, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].uvs[0], glm::vec2(0.5f, -0.25f));
    EXPECT_EQ(quads[0].uvs[2], glm::vec2(2.5f, 0.75f));
}

}  // namespace
}  // namespace rr
