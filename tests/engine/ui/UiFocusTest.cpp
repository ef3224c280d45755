// The screens' buttons on keys and a pad: the focus order, moving round the ends, a press that
// clicks as a tap does, the topmost close button for Escape / pad B, buttons an overlay covers
// left out, the pointer hiding the focus, the outline drawn, a claimed keyboard ignored.

#include "engine/ui/UiFocus.h"

#include "engine/render/CanvasRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::GameObject;
using engine::Key;
using engine::PadButton;

class UiFocusTest : public rr::test::EngineTest {
protected:
    UiFocusTest() { input_->SetScreenSize(1080, 1920); }

    Button& MakeButton(const std::string& name, glm::vec2 centre, glm::vec2 size = {300, 120}) {
        GameObject& object = GameObject::Create(name);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        object.AddComponent<engine::Image>().raycastTarget = true;
        Button& button = object.AddComponent<Button>();
        button.onClick.AddListener([this, name] { ++clicks_[name]; });
        return button;
    }
    void Press(Key key) {
        input_->TapKey(key);
        Frames(1);
    }
    void Press(PadButton button) {
        input_->PadDown(button);
        Frames(1);
        input_->PadUp(button);
        Frames(1);
    }
    std::string Focused() const { return focus_.focused() ? focus_.focused()->gameObject().name() : ""; }

    std::map<std::string, int> clicks_;
    engine::UiFocus focus_{engine_};
};

// Three rows (two buttons side by side in the middle one, a little out of line) are visited top
// to bottom, left to right, round the ends both ways; focusOrder goes first; a press clicks the
// focused button only.
TEST_F(UiFocusTest, TheFocusVisitsButtonsInOrderAndAPressClicksTheFocusedOne) {
    MakeButton("Top", {540, 1500});
    MakeButton("MiddleRight", {800, 1000});
    MakeButton("MiddleLeft", {280, 1010});
    MakeButton("Bottom", {540, 400});
    Frames(1);
    EXPECT_EQ(Focused(), "") << "nothing is focused before a key is used";

    const std::vector<std::pair<Key, std::string>> moves{
        {Key::Tab, "Top"},  {Key::Down, "MiddleLeft"}, {Key::Right, "MiddleRight"}, {Key::Tab, "Bottom"},
        {Key::Tab, "Top"},  {Key::Up, "Bottom"},       {Key::Left, "MiddleRight"},
    };
    for (const auto& [key, expected] : moves) {
        Press(key);
        EXPECT_EQ(Focused(), expected) << engine::ToString(key);
    }
    EXPECT_TRUE(focus_.focused()->focused);
    EXPECT_TRUE(clicks_.empty()) << "moving clicks nothing";

    Press(Key::Return);
    Press(Key::Space);
    EXPECT_EQ(clicks_["MiddleRight"], 2);
    EXPECT_EQ(clicks_.size(), 1u);

    // The pad does the same.
    Press(PadButton::DpadDown);
    EXPECT_EQ(Focused(), "Bottom");
    Press(PadButton::A);
    EXPECT_EQ(clicks_["Bottom"], 1);
}

TEST_F(UiFocusTest, FocusOrderComesBeforePlace) {
    MakeButton("Top", {540, 1500});
    MakeButton("Bottom", {540, 400}).focusOrder = -1;
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Bottom");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Top");
}

// An overlay over the screen: the buttons it covers leave the round, the focus on one of them is
// dropped, Escape clicks the overlay's close button (the topmost of two close buttons); once the
// overlay goes, the screen's buttons are back.
TEST_F(UiFocusTest, AnOverlayTakesTheFocusAndEscapeClicksItsCloseButton) {
    Button& screenBack = MakeButton("ScreenBack", {150, 1800});
    screenBack.cancel = true;
    MakeButton("Play", {540, 960});
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Play");

    GameObject& overlay = GameObject::Create("Overlay");
    auto& rect = overlay.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    overlay.AddComponent<engine::Image>().raycastTarget = true;
    Button& ok = MakeButton("Ok", {540, 700});
    ok.transform().SetParent(&overlay.transform(), false);
    Button& close = MakeButton("Close", {950, 1800});
    close.transform().SetParent(&overlay.transform(), false);
    close.cancel = true;
    Frames(1);
    EXPECT_EQ(Focused(), "") << "the covered button lost the focus";
    EXPECT_FALSE(screenBack.focused);

    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Close");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Ok");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Close") << "the covered buttons are not visited";

    Press(Key::Escape);
    EXPECT_EQ(clicks_["Close"], 1);
    EXPECT_EQ(clicks_["ScreenBack"], 0);
    overlay.SetActive(false);
    Press(PadButton::B);
    EXPECT_EQ(clicks_["ScreenBack"], 1);
}

TEST_F(UiFocusTest, ButtonsThatCannotBeFocusedOrTappedAreLeftOut) {
    MakeButton("Hud", {540, 1800}).focusable = false;
    MakeButton("Locked", {540, 1200}).interactable = false;
    Button& hidden = MakeButton("Hidden", {540, 900});
    hidden.gameObject().SetActive(false);
    MakeButton("Play", {540, 600});
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Play");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Play");
    Press(Key::Escape);
    EXPECT_TRUE(clicks_.empty()) << "no close button: Escape clicks nothing";
}

TEST_F(UiFocusTest, APointerPressHidesTheFocus) {
    MakeButton("Play", {540, 960});
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Play");
    input_->MouseDown({10, 10});
    Frames(1);
    EXPECT_EQ(Focused(), "");
    input_->MouseUp();
    Press(Key::Return);
    EXPECT_TRUE(clicks_.empty()) << "a press with no focus clicks nothing";
}

TEST_F(UiFocusTest, AClaimedKeyboardMovesNothing) {
    MakeButton("Play", {540, 960});
    engine_.input().SetKeyboardClaimed(true);
    Press(Key::Tab);
    Press(Key::Return);
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(clicks_.empty());
}

// The focused button's image is drawn with an outline: four more quads, just outside its rectangle.
TEST_F(UiFocusTest, TheFocusedButtonIsOutlined) {
    Button& play = MakeButton("Play", {540, 960}, {300, 120});
    std::vector<GameObject*> roots{&play.gameObject()};
    engine::SpriteCache sprites;
    engine::CanvasRenderer renderer(sprites);
    std::vector<engine::UiQuad> plain;
    renderer.Gather(roots, plain);
    Press(Key::Tab);
    std::vector<engine::UiQuad> outlined;
    renderer.Gather(roots, outlined);
    ASSERT_EQ(outlined.size(), plain.size() + 4);
    glm::vec2 low(1e9f), high(-1e9f);
    for (std::size_t i = plain.size(); i < outlined.size(); ++i)
        for (const glm::vec2& c : outlined[i].corners) low = glm::min(low, c), high = glm::max(high, c);
    EXPECT_LT(low.x, 540 - 150);
    EXPECT_GT(high.x, 540 + 150);
    EXPECT_LT(low.y, 960 - 60);
    EXPECT_GT(high.y, 960 + 60);
}

}  // namespace
