// Taps on buttons through the window's input: press, release over or away from the button,
// cancels, groups that lock or let taps through, the topmost of overlapping buttons, turned
// buttons, the mouse and windows of another shape.

#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::GameObject;

class UiInputTest : public rr::test::EngineTest {
protected:
    // The window is the canvas at full size unless a test says otherwise, so pixels are canvas pixels.
    UiInputTest() { input_->SetScreenSize(1080, 1920); }

    // A button centred at `centre` (canvas pixels) of the given size, counting its clicks.
    Button& MakeButton(const std::string& name, glm::vec2 centre, glm::vec2 size, int& clicks, GameObject* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        object.AddComponent<engine::Image>().raycastTarget = true;
        Button& button = object.AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    void Tap(glm::vec2 at) {
        input_->TouchDown(0, at);
        Frames(1);
        input_->TouchUp(0);
        Frames(1);
    }

    engine::UiInput taps_{engine_};
};

TEST_F(UiInputTest, ATapOnAButtonPressesItThenClicksItOnRelease) {
    int clicks = 0;
    Button& button = MakeButton("Play", {540, 960}, {400, 200}, clicks);
    input_->TouchDown(0, {600, 1000});
    Frames(1);
    EXPECT_TRUE(button.pressed);
    EXPECT_EQ(taps_.heldButton(), &button);
    EXPECT_EQ(clicks, 0);
    Frames(5);  // held still
    EXPECT_TRUE(button.pressed);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_FALSE(button.pressed);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps_.heldButton(), nullptr);
    Tap({100, 100});  // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, ReleasingAwayFromTheButtonOrACancelDoesNotClick) {
    int clicks = 0;
    Button& button = MakeButton("Play", {540, 960}, {400, 200}, clicks);
    input_->TouchDown(0, {540, 960});
    Frames(1);
    input_->TouchMove(0, {540, 1300});  // off the button: it no longer looks pressed
    Frames(1);
    EXPECT_FALSE(button.pressed);
    input_->TouchMove(0, {560, 980});  // back on
    Frames(1);
    EXPECT_TRUE(button.pressed);
    input_->TouchMove(0, {540, 1300});
    Frames(1);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.pressed);

    input_->TouchDown(0, {540, 960});
    Frames(1);
    input_->TouchCancel(0);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.pressed);
    // The next tap works as usual.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, GroupsThatAreNotInteractableHoldTapsAndGroupsThatDoNotBlockLetThemThrough) {
    int behindClicks = 0;
    int frontClicks = 0;
    MakeButton("Behind", {540, 960}, {400, 200}, behindClicks);
    GameObject& overlay = GameObject::Create("Overlay");
    auto& rect = overlay.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    Button& front = MakeButton("Front", {540, 960}, {400, 200}, frontClicks, &overlay);

    group.interactable = false;  // the front button is locked, and it still covers the one behind
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_FALSE(front.pressed);

    group.blocksRaycasts = false;  // now taps pass through the overlay to the button behind
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(behindClicks, 1);

    group.interactable = true;
    group.blocksRaycasts = true;
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(UiInputTest, TheTopmostOfOverlappingButtonsWinsAndALabelChildTapsItsButton) {
    int lowerClicks = 0;
    int upperClicks = 0;
    MakeButton("Lower", {500, 900}, {400, 200}, lowerClicks);
    Button& upper = MakeButton("Upper", {600, 1000}, {400, 200}, upperClicks);
    // A raycast image on a child without its own button taps the parent's.
    GameObject& label = GameObject::Create("Label", &upper.transform());
    auto& rect = label.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {100, 100};
    rect.anchoredPosition = {0, 150};  // above the button's own rectangle
    label.AddComponent<engine::Image>().raycastTarget = true;

    Tap({550, 950});  // where both overlap
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    Tap({350, 850});  // the lower one alone
    EXPECT_EQ(lowerClicks, 1);
    Tap({600, 1150});  // on the child
    EXPECT_EQ(upperClicks, 2);
}

// A root of a higher sorting order is over the roots made after it; equal orders keep the order
// they were made in.
TEST_F(UiInputTest, AHigherSortingOrderPutsARootOverRootsMadeAfterIt) {
    int overlayClicks = 0, firstClicks = 0, secondClicks = 0;
    Button& overlay = MakeButton("Overlay", {500, 900}, {400, 200}, overlayClicks);
    overlay.gameObject().GetComponent<engine::RectTransform>()->sortingOrder = 10;
    MakeButton("First", {500, 900}, {400, 200}, firstClicks);
    MakeButton("Second", {500, 900}, {400, 200}, secondClicks);
    std::vector<GameObject*> roots;
    FindCanvasRoots(engine_, roots);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "First");
    EXPECT_EQ(roots[1]->name(), "Second");
    EXPECT_EQ(roots[2]->name(), "Overlay");
    Tap({500, 900});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(firstClicks + secondClicks, 0);
    overlay.gameObject().GetComponent<engine::RectTransform>()->sortingOrder = 0;  // back among the others, first made
    Tap({500, 900});
    EXPECT_EQ(secondClicks, 1);
}

TEST_F(UiInputTest, TurnedButtonsAreHitWhereTheyShowAndTheMouseTapsToo) {
    int clicks = 0;
    // 400 x 100 at (540, 960), turned upright: it now spans x 490..590, y 760..1160.
    Button& button = MakeButton("Turned", {540, 960}, {400, 100}, clicks);
    button.transform().setLocalEulerAngles({0, 0, 90});
    Tap({700, 960});  // inside the unturned rectangle only
    EXPECT_EQ(clicks, 0);
    Tap({540, 1120});  // inside the turned one only
    EXPECT_EQ(clicks, 1);

    input_->MouseDown({540, 800});
    Frames(1);
    EXPECT_TRUE(button.pressed);
    input_->MouseUp();
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, ATapOutsideARectMaskMissesWhatItClipsAndReachesWhatLiesBehind) {
    int behind = 0;
    int clipped = 0;
    MakeButton("Behind", {540, 400}, {1080, 800}, behind);  // canvas y 0 to 800, drawn first
    GameObject& window = GameObject::Create("Window");
    auto& rect = window.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = {540, 1000};
    rect.sizeDelta = {600, 400};  // y 800 to 1200
    window.AddComponent<engine::RectMask>();
    MakeButton("Cell", {300, 0}, {600, 300}, clipped, &window);  // y 650 to 950: half outside the window
    Tap({540, 900});
    EXPECT_EQ(clipped, 1);
    Tap({540, 700});  // on the cell, but where the window clips it
    EXPECT_EQ(clipped, 1);
    EXPECT_EQ(behind, 1);
    window.GetComponent<engine::RectMask>()->setEnabled(false);
    Tap({540, 700});
    EXPECT_EQ(clipped, 2);
    EXPECT_EQ(behind, 1);
}

TEST_F(UiInputTest, InAWideWindowTapsReachButtonsPinnedToEitherEdge) {
    // 1000 x 1000: scale 1000 / 1920 and a 1920 x 1920 canvas, so the right edge is at canvas x 1920.
    input_->SetScreenSize(1000, 1000);
    int left = 0;
    int right = 0;
    MakeButton("Left", {100, 100}, {200, 200}, left);  // canvas (0, 0) to (200, 200)
    Button& pinned = MakeButton("Right", {-100, 100}, {200, 200}, right);
    auto& rect = *pinned.gameObject().GetComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {1.0f, 0.0f};  // the bottom-right corner
    const float scale = 1000.0f / 1920.0f;
    Tap({10.0f, 10.0f});
    EXPECT_EQ(left, 1);
    Tap({210.0f * scale, 10.0f});  // just beside it
    EXPECT_EQ(left, 1);
    Tap({990.0f, 10.0f});
    EXPECT_EQ(right, 1);
    Tap({1000.0f - 210.0f * scale, 10.0f});
    EXPECT_EQ(right, 1);
}

}  // namespace
