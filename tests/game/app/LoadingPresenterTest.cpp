// The loading screen's text: the shown percentage following the reported progress, and the dots.

#include "engine/ui/Text.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/LoadingPresenter.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class LoadingPresenterTest : public test::EngineTest {
protected:
    // 0.1 s frames: easy numbers for the 0.7-per-second climb and the 5-per-second dot clock.
    LoadingPresenterTest() : EngineTest(MakeConfig(0.1)) {
        engine::GameObject& object = engine::GameObject::Create("Loading");
        awaitor = &object.AddComponent<DependenciesAwaitor>();
        awaitor->setEnabled(false);  // only its event is used: the test reports the progress
        label = &object.AddComponent<engine::Text>();
        object.SetActive(false);
        presenter = &object.AddComponent<LoadingPresenter>();
        presenter->dependenciesAwaitor = awaitor;
        presenter->txtPercent = label;
        object.SetActive(true);
    }

    DependenciesAwaitor* awaitor = nullptr;
    engine::Text* label = nullptr;
    LoadingPresenter* presenter = nullptr;
};

TEST_F(LoadingPresenterTest, ClimbsTowardTheReportedProgressAndDropsAtOnce) {
    EXPECT_EQ(label->text, "Loading ...");  // before the first frame
    awaitor->OnDependenciesProgress.Invoke(0.2f);
    const struct {
        int frames;
        const char* text;
    } steps[] = {
        {1, "Loading (7%) . Please wait"},    // 0.07; dot clock 0.5
        {1, "Loading (14%) . Please wait"},   // clock 1.0: still one dot (i < 1)
        {1, "Loading (20%) .. Please wait"},  // capped at the target; clock 1.5
        {2, "Loading (20%) ... Please wait"}, // clock 2.5
        {1, "Loading (20%) ... Please wait"}, // clock 3.0: three dots, not above 3 yet
        {1, "Loading (20%) ... Please wait"}, // clock 3.5: three dots, then it wraps to 0.5
        {1, "Loading (20%) . Please wait"},   // clock 1.0
    };
    for (const auto& step : steps) {
        Frames(step.frames);
        EXPECT_EQ(label->text, step.text) << "frame " << frame();
    }
    awaitor->OnDependenciesProgress.Invoke(0.1f);  // a lower fraction shows at once
    Frames(1);
    EXPECT_FLOAT_EQ(presenter->currentPercent(), 0.1f);
    awaitor->OnDependenciesProgress.Invoke(1.0f);
    Frames(20);
    EXPECT_TRUE(label->text.starts_with("Loading (100%) ")) << label->text;
}

}  // namespace
}  // namespace rr
