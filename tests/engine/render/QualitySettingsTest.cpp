// Graphics quality: a level change reaches the frame the renderer hands its backend (multisampling
// and the world's drawing size) and the particle bursts; the render resolution caps the world's
// size inside the window; large windows go without multisampling.

#include "engine/core/GameObject.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenResolution.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

class QualitySettingsTest : public rr::test::EngineTest {
protected:
    // The level, the pixel cap and the resolution are shared by the whole process. Restoring them
    // here rather than at the end of each test also covers a test that a failed ASSERT leaves
    // early.
    ~QualitySettingsTest() override {
        QualitySettings::current().SetQualityLevel(QualitySettings::kDefaultLevel);
        QualitySettings::current().SetMultisampledPixelsMax(QualitySettings::kMultisampledPixelsMax);
        ScreenResolution::current().Reset();
    }
    // Declared before the renderer, which is built on it, so it is constructed first and destroyed
    // last.
    NullBackend backend_{NullBackend::Mode::Count};
    Renderer renderer_{engine_, backend_};
};

TEST_F(QualitySettingsTest, EachLevelReachesTheFrameTheBackendDraws) {
    struct Case {
        int level;
        const char* name;
        int samples;
        glm::ivec2 world;
    };
    // The scripted input's screen is 540 x 960.
    for (const Case& c : {Case{0, "Low", 0, {270, 480}}, Case{1, "Medium", 2, {405, 720}}, Case{2, "High", 4, {540, 960}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QualitySettings::current().SetQualityLevel(c.level));
        EXPECT_EQ(QualitySettings::current().level().name, c.name);
        // The renderer has to build a new frame after the change, since frame() shows the latest
        // one built.
        Frames(1);
        EXPECT_EQ(renderer_.frame().msaaSamples, c.samples);
        // Low halves each side, 540 x 960 to 270 x 480, and Medium takes three quarters, 405 x
        // 720.
        EXPECT_EQ(renderer_.frame().worldSize, c.world);
        EXPECT_EQ(renderer_.frame().size, glm::ivec2(540, 960)) << "the user interface keeps the window's pixels";
    }
}

TEST_F(QualitySettingsTest, ALevelThatDoesNotExistChangesNothing) {
    ASSERT_TRUE(QualitySettings::current().SetQualityLevel(1));
    // The levels run from 0 to 2, so these two are the nearest values outside the range.
    EXPECT_FALSE(QualitySettings::current().SetQualityLevel(3));
    EXPECT_FALSE(QualitySettings::current().SetQualityLevel(-1));
    EXPECT_EQ(QualitySettings::current().GetQualityLevel(), 1);
}

TEST_F(QualitySettingsTest, TheRenderResolutionIsKeptInsideTheWindowAndScaledByTheLevel) {
    // The width 300 fits the window's 540 while the height 2000 is cut to 960. The sides are
    // capped separately, so the proportions asked for are not kept. Low then halves the capped
    // size, giving 150 x 480.
    ScreenResolution::current().SetResolution(300, 2000, true);
    Frames(1);
    EXPECT_EQ(renderer_.frame().worldSize, glm::ivec2(300, 960)) << "each side capped by the window";
    QualitySettings::current().SetQualityLevel(0);
    Frames(1);
    EXPECT_EQ(renderer_.frame().worldSize, glm::ivec2(150, 480));
    // Reset drops the resolution but not the level, so the world becomes half the window again.
    ScreenResolution::current().Reset();
    Frames(1);
    EXPECT_EQ(renderer_.frame().worldSize, glm::ivec2(270, 480));
}

TEST_F(QualitySettingsTest, WindowsAboveTheMultisampledSizeDrawWithoutSamplesAtEveryLevel) {
    struct Case {
        glm::ivec2 window;
        // What the window itself is given, whatever the level; the samples below are what a frame
        // uses at each level.
        int windowSamples;
        int samples[3];  // Low, Medium, High
    };
    // The limit lies at 1280 x 800 = 1,024,000 pixels, and one more column makes 1,024,800. The
    // thin window has a long side but just 2,000 pixels.
    const Case cases[] = {
        {{540, 960}, 4, {0, 2, 4}},
        {{1280, 800}, 4, {0, 2, 4}},  // exactly the most pixels that are multisampled
        {{1281, 800}, 0, {0, 0, 0}},
        {{800, 1281}, 0, {0, 0, 0}},
        {{1080, 1920}, 0, {0, 0, 0}},
        {{2000, 1}, 4, {0, 2, 4}},  // a long thin window: pixels, not a side, decide
    };
    QualitySettings& quality = QualitySettings::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
        EXPECT_EQ(quality.WindowMultisamples(c.window), c.windowSamples);
        input_->SetScreenSize(c.window.x, c.window.y);
        for (int level = 0; level < 3; ++level) {
            quality.SetQualityLevel(level);
            EXPECT_EQ(quality.MultisamplesFor(c.window), c.samples[level]) << quality.level().name;
            // The direct answer was checked above; this frame shows that the renderer applies it
            // to the new window size.
            Frames(1);
            EXPECT_EQ(renderer_.frame().msaaSamples, c.samples[level]) << quality.level().name;
        }
    }
    // A window drawn at a lower render resolution still counts the window's pixels: its interface
    // is drawn at full size, into the window's samples.
    input_->SetScreenSize(1080, 1920);
    // The world's 518,400 pixels would be under the limit, but the window's 2,073,600 are not, so
    // even High gets no samples.
    ScreenResolution::current().SetResolution(540, 960, false);
    quality.SetQualityLevel(2);
    Frames(1);
    EXPECT_EQ(renderer_.frame().worldSize, glm::ivec2(540, 960));
    EXPECT_EQ(renderer_.frame().msaaSamples, 0);

    quality.SetMultisampledPixelsMax(std::numeric_limits<long>::max());
    EXPECT_EQ(quality.WindowMultisamples({1080, 1920}), 4);
    Frames(1);
    EXPECT_EQ(renderer_.frame().msaaSamples, 4) << "with no cap every size is multisampled";
}

TEST_F(QualitySettingsTest, BurstsEmitTheLevelsShareOfTheirParticles) {
    GameObject& object = GameObject::Create("Sparks");
    auto& sparks = object.AddComponent<ParticleSystem>();
    struct Case {
        int level;
        std::int32_t burst, emitted;
    };
    // The shares are whole, half and a quarter: 12 gives 12, 6 and 3. A burst of 1 at Low still
    // emits its one particle instead of rounding down to none, while an empty burst stays empty.
    for (const Case& c : {Case{2, 12, 12}, Case{1, 12, 6}, Case{0, 12, 3}, Case{0, 1, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", burst " << c.burst);
        QualitySettings::current().SetQualityLevel(c.level);
        // Particles left from the case before would add to the count, 12 + 6 = 18 in the second.
        // The burst count is set before Play because the particles are counted right after it,
        // with no frame between.
        sparks.Stop();
        sparks.burstCount = c.burst;
        sparks.Play();
        EXPECT_EQ(static_cast<std::int32_t>(sparks.particles().size()), c.emitted);
    }
}

}  // namespace
}  // namespace engine
