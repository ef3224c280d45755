// A toast's timeline with the default settings on a 720 x 1280 canvas: full size at 0.15 s, fading
// from 2.4 s, invisible at 2.7 s, back in the pool at 3 s, having risen 100 x 1280 / 1920 units.

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "game/ui/shared/SimpleOnScreenMessage.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

class SimpleOnScreenMessageTest : public test::EngineTest {
protected:
    // Builds the smallest scene the presenter needs: a canvas, a start marker 200 units above its
    // centre, and the presenter itself, woken only once both references are set.
    SimpleOnScreenMessageTest() {
        engine::GameObject& root = engine::GameObject::Create("Canvas");
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {720.0f, 1280.0f};
        engine::GameObject& start = engine::GameObject::Create("Start", &root.transform());
        start.AddComponent<engine::RectTransform>().anchoredPosition = {0.0f, 200.0f};
        engine::GameObject& object = engine::GameObject::Create("Toasts", &root.transform());
        object.SetActive(false);  // scene data first, then it wakes
        presenter_ = &object.AddComponent<OnScreenMessagePresenter>();
        presenter_->canvas = rect;
        presenter_->rtMessageStartPosition = start.GetComponent<engine::RectTransform>();
        object.SetActive(true);
    }

    // The message on screen now (the only one).
    SimpleOnScreenMessage& Shown() {
        // Messages waiting in the pool are inactive and are passed over, as are children without
        // the component, such as the start marker. It throws because a function returning a
        // reference cannot use ASSERT, and the exception fails the test.
        for (engine::Transform* child : presenter_->canvas->transform().children())
            if (auto* m = child->gameObject().GetComponent<SimpleOnScreenMessage>(); m && child->gameObject().activeSelf())
                return *m;
        throw std::runtime_error("no message on screen");
    }

    // Runs the frames up to `seconds` after the message was asked for.
    void RunTo(double seconds) {
        // Times are absolute, so only the frames still missing are run: RunTo(0.1) runs 6 and a
        // following RunTo(0.15) runs 3 more. Adding 0.5 rounds to the nearest frame, so a product
        // just under 9 is not cut to 8. Calls must go forward in time.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5) - ran_;
        Frames(frames);
        ran_ += frames;
    }

    OnScreenMessagePresenter* presenter_ = nullptr;
    // Frames run so far in this test. It is not reset by a new message, so RunTo measures from the
    // first one.
    int ran_ = 0;
};

TEST_F(SimpleOnScreenMessageTest, ThreeSecondMessageGrowsRisesFadesAndGoesBackToThePool) {
    presenter_->ShowMessage("You don't have enough Gems!");
    SimpleOnScreenMessage& message = Shown();
    engine::Transform& target = message.targetRectTransform->transform();
    EXPECT_EQ(message.txtMessage->text, "You don't have enough Gems!");
    EXPECT_EQ(message.targetRectTransform->anchoredPosition, glm::vec2(0.0f, 200.0f));
    EXPECT_EQ(target.localScale().x, 0.0f);

    RunTo(0.1);
    EXPECT_LT(target.localScale().x, 0.9f);
    RunTo(0.15);
    EXPECT_NEAR(target.localScale().x, 1.0f, 1e-3f);

    RunTo(2.3);
    EXPECT_EQ(message.canvasMsg->alpha, 1.0f);
    RunTo(2.4);
    EXPECT_NEAR(message.canvasMsg->alpha, 1.0f, 0.02f);
    // Halfway through the fade from 2.4 s to 2.7 s. The wide limits only demand that it is under
    // way, whatever its easing.
    RunTo(2.55);
    EXPECT_GT(message.canvasMsg->alpha, 0.05f);
    EXPECT_LT(message.canvasMsg->alpha, 0.95f);
    RunTo(2.7);
    EXPECT_NEAR(message.canvasMsg->alpha, 0.0f, 1e-3f);
    EXPECT_EQ(presenter_->VisibleMessages(), std::vector<std::string>{"You don't have enough Gems!"});

    // 2.95 s is frame 177 and 3.02 s is frame 181, one on either side of the 3 s end at frame 180.
    // The message is already invisible but must stay active until then.
    RunTo(2.95);
    EXPECT_TRUE(message.gameObject().activeSelf());
    RunTo(3.02);
    // The rise of 100 is scaled by the canvas height against 1920: 200 + 66.67 = 266.67.
    EXPECT_NEAR(message.targetRectTransform->anchoredPosition.y, 200.0f + 100.0f * 1280.0f / 1920.0f, 1e-3f);
    EXPECT_FALSE(message.gameObject().activeSelf()) << "back in the pool";
    EXPECT_TRUE(presenter_->VisibleMessages().empty());

    // Taken again, it starts over from the start position at full opacity.
    presenter_->ShowMessage("again");
    // The same address shows that the pooled object was reused. It went back with alpha 0 and y at
    // 266.67, so both must be set afresh.
    EXPECT_EQ(&Shown(), &message);
    EXPECT_EQ(message.canvasMsg->alpha, 1.0f);
    EXPECT_EQ(message.targetRectTransform->anchoredPosition.y, 200.0f);
}

TEST_F(SimpleOnScreenMessageTest, ThePoolKeepsThreeIdleMessagesAtMost) {
    EXPECT_EQ(presenter_->pool()->getMaxPoolSize(), OnScreenMessagePresenter::kPoolMaxSize);
    // The limit applies to idle messages, not shown ones: five asked for together are all visible.
    // They also expire together, and the pool must then not keep them all.
    for (int i = 0; i < 5; ++i) presenter_->ShowMessage("notice " + std::to_string(i));
    EXPECT_EQ(presenter_->VisibleMessages().size(), 5u);
    RunTo(3.1);
    EXPECT_TRUE(presenter_->VisibleMessages().empty());
    EXPECT_LE(presenter_->pool()->idleCount(), 2u) << "at most maxPoolSize - 1 copies wait";
}

}  // namespace
}  // namespace rr
