// The frame-rate meter over a scripted frame clock: its readings, colours and average, the target
// frame rate it sets, its window's label, dragging the window, and the window staying over later screens.

#include "game/devtools/CheckFPS.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/devtools/console/DeveloperConsole.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class CheckFPSTest : public test::EngineTest {
protected:
    CheckFPS& Meter() {
        CheckFPS& meter = *CheckFPS::Instance();
        Frames(1);  // started
        return meter;
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(CheckFPSTest, ReadingsFollowTheTimeScaleWithTheirColours) {
    CheckFPS& meter = Meter();
    EXPECT_EQ(engine::Application::targetFrameRate(), CheckFPS::kTargetFrameRate);
    const glm::vec4 green{0, 1, 0, 1}, red{1, 0, 0, 1}, yellow{1, 1, 0, 1};
    struct Case {
        float timeScale;
        const char* reading;
        glm::vec4 color;
    };
    // The fixed 1/60 s clock reads 60 frames a second at time scale 1.
    for (const Case& c : {Case{1.0f, "60.0", green}, Case{0.45f, "27.0", green}, Case{0.3f, "18.0", red},
                          Case{10.0f / 60.0f, "10.0", yellow}, Case{0.0f, "0.0", yellow}}) {
        SCOPED_TRACE(c.reading);
        engine::Time::setTimeScale(c.timeScale);
        Seconds(1.0);  // a whole reading at this scale
        EXPECT_EQ(meter.sFPS, c.reading);
        EXPECT_EQ(meter.color, c.color);
    }
    engine::Time::setTimeScale(1.0f);
    EXPECT_GT(meter.totalFrame, 8);
    EXPECT_NEAR(meter.GetAverageFramerate(), meter.totalFPS / static_cast<float>(meter.totalFrame), 1e-4f);
}

TEST_F(CheckFPSTest, TheWindowShowsTheReadingTintedOnlyWhenAsked) {
    CheckFPS& meter = Meter();
    EXPECT_EQ(meter.window(), nullptr) << "nothing is made while it does not render";
    meter.nbDecimal = 0;
    meter.SetRender(true);
    engine::Time::setTimeScale(0.3f);
    Seconds(1.0);
    ASSERT_NE(meter.label(), nullptr);
    EXPECT_EQ(meter.label()->text, "18 FPS\n");
    EXPECT_EQ(meter.label()->color, glm::vec4(1, 0, 0, 1));
    meter.updateColor = false;
    Seconds(1.0);
    EXPECT_EQ(meter.label()->color, glm::vec4(1.0f));
    // 200 x 100 screen pixels at (40, 40) from the top left; the 540-pixel screen shows the canvas at half.
    const auto* rect = meter.window()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(80.0f, -80.0f));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(400.0f, 200.0f));
    meter.SetRender(false);
    EXPECT_FALSE(meter.window()->activeSelf());
}

TEST_F(CheckFPSTest, AFingerDownOnTheWindowDragsItAndStaysOnTheScreen) {
    CheckFPS& meter = Meter();
    meter.SetRender(true);
    // Input pixels run from the bottom left of the 540 x 960 screen: (100, 880) is inside the window.
    input_->TouchDown(0, {100.0f, 880.0f});
    Frames(1);
    input_->TouchMove(0, {150.0f, 800.0f});
    Frames(1);
    EXPECT_EQ(glm::vec2(meter.startRect), glm::vec2(90.0f, 120.0f));
    input_->TouchMove(0, {2000.0f, -500.0f});
    Frames(1);
    EXPECT_EQ(glm::vec2(meter.startRect), glm::vec2(340.0f, 860.0f)) << "the window stays whole on the screen";
    input_->TouchUp(0);
    Frames(1);
    // A finger that goes down beside the window moves nothing.
    input_->TouchDown(0, {10.0f, 10.0f});
    Frames(1);
    input_->TouchMove(0, {60.0f, 60.0f});
    Frames(1);
    EXPECT_EQ(glm::vec2(meter.startRect), glm::vec2(340.0f, 860.0f));
    input_->TouchUp(0);
    Frames(1);
    meter.allowDrag = false;
    input_->TouchDown(0, {400.0f, 50.0f});
    Frames(1);
    input_->TouchMove(0, {300.0f, 150.0f});
    Frames(1);
    EXPECT_EQ(glm::vec2(meter.startRect), glm::vec2(340.0f, 860.0f)) << "dragging is off";
}

TEST_F(CheckFPSTest, TheWindowStaysOverScreensMadeAfterItButUnderTheOpenConsole) {
    CheckFPS& meter = *CheckFPS::Instance();
    meter.SetRender(true);
    Frames(40);  // past the first reading
    ASSERT_FALSE(meter.sFPS.empty());
    const auto roots = [this] {
        std::vector<engine::GameObject*> found;
        engine::FindCanvasRoots(engine_, found);
        return found;
    };
    engine::GameObject& screen = engine::GameObject::Create("LaterScreen");
    screen.AddComponent<engine::RectTransform>();
    Frames(2);
    ASSERT_NE(meter.window(), nullptr);
    EXPECT_EQ(roots().back(), meter.window()) << "the window is drawn over the screen made after it";
    EXPECT_EQ(meter.label()->text, meter.sFPS + " FPS\n") << "the window made again shows the reading";

    engine::GameObject& console = DeveloperConsole::Build();
    ASSERT_TRUE(DeveloperConsole::Toggle());
    Frames(2);
    const engine::GameObject* window = meter.window();
    Frames(2);
    EXPECT_EQ(meter.window(), window) << "the meter and the console do not take turns on top";
    EXPECT_EQ(roots().back(), console.GetComponent<DeveloperConsole>()->overlay());
    EXPECT_EQ(roots()[roots().size() - 2], meter.window());
}

}  // namespace
}  // namespace rr
