// The resolution reducer: its size arithmetic and what it sets and logs when made.

#include "game/devtools/ScreenResolutionOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenResolution.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Checks the size arithmetic of Reduced on its own, then a component that applies it in a running
// engine. The component reads the screen's size when it is made, asks the shared ScreenResolution
// for the reduced one and logs both. That request is only an upper bound, since a smaller window
// keeps its own pixels.
TEST(ScreenResolutionOptimizerSizes, TheWidthBecomesTheDesiredOneAndTheHeightKeepsTheShapeInWholePixels) {
    struct Case {
        int desired, width, height;
        std::optional<glm::ivec2> reduced;
    };
    // The height is height x desired / width, rounded down: 2400 x 900 / 1080 gives 2000, while 2
    // x 900 / 3000 gives 0.6, so 0, and therefore no size.
    for (const Case& c : {
             Case{900, 1080, 1920, glm::ivec2(900, 1600)},
             Case{900, 1080, 2400, glm::ivec2(900, 2000)},
             Case{900, 1170, 2532, glm::ivec2(900, 1947)},  // 1947.69 rounds down
             Case{900, 540, 960, glm::ivec2(900, 1600)},    // a smaller screen asks for more
             Case{900, 1, 16384, glm::ivec2(900, 14745600)},  // 900 x 16384 fits, the product is taken in 64 bits
             Case{900, 3000, 2, std::nullopt},             // no whole pixel of height
             Case{900, 0, 960, std::nullopt},
             Case{0, 1080, 1920, std::nullopt},
         }) {
        SCOPED_TRACE(testing::Message() << c.desired << " for " << c.width << " x " << c.height);
        EXPECT_EQ(ScreenResolutionOptimizer::Reduced(c.desired, c.width, c.height), c.reduced);
    }
}

class ScreenResolutionOptimizerTest : public test::EngineTest {
protected:
    // The requested resolution is shared state, so it is reset before another test can see it.
    ~ScreenResolutionOptimizerTest() override { engine::ScreenResolution::current().Reset(); }
    engine::LogCapture log_;
};

TEST_F(ScreenResolutionOptimizerTest, WhenMadeItSetsTheRenderResolutionAndLogsBothSizes) {
    input_->SetScreenSize(1080, 1920);
    // Lets the engine take in the new screen size before the component reads it.
    Frames(1);
    // No frame runs after this, so the checks below hold only if the work is done while the
    // component is being added.
    engine::GameObject::Create("Reducer").AddComponent<ScreenResolutionOptimizer>();
    EXPECT_EQ(log_.texts(engine::LogLevel::Info),
              (std::vector<std::string>{"Screen Resolution 1 = 1080 x 1920", "Screen Resolution 2 = 900 x 1600"}));
    const engine::ScreenResolution& screen = engine::ScreenResolution::current();
    ASSERT_TRUE(screen.asked());
    EXPECT_EQ(*screen.asked(), glm::ivec2(900, 1600));
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(screen.For({1080, 1920}), glm::ivec2(900, 1600));
    EXPECT_EQ(screen.For({540, 960}), glm::ivec2(540, 960)) << "a smaller window keeps its own pixels";
}

}  // namespace
}  // namespace rr
