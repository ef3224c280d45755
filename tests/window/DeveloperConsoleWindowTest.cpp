// The developer console and the frame-rate meter drawn in a real window over a level of the game,
// started as every run starts. Keys and typed text go in through the window's own input, as the
// window hands them on from the system: the backquote opens the console, "help quality" and
// "CheckQuality" are typed and run with Return, and the picture must show the panel over the top
// of the screen with the answers' rows drawn. The meter's window must show where its rectangle says.
// Then the three quality levels over a level in play: the world at Low is drawn at half the
// resolution (blurred when stretched), the interface stays as sharp as at High.
// With RR_SCREENSHOTS set to a folder the pictures are kept there (RR_WINDOW_SIZE picks the size).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/SdlWindow.h"
#include "game/devtools/CheckFPS.h"
#include "game/devtools/console/DeveloperConsole.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/scenes/GameSprites.h"
#include "tests/game/devtools/LevelTestRig.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

// A rectangle of the picture in window pixels from its top left: [x0, x1) x [y0, y1).
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

test::Rgb PixelAt(const engine::FramePixels& pixels, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)) * 4;
    return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
}

// The share of the area's pixels that `wanted` picks.
template <class Wanted>
double Share(const engine::FramePixels& pixels, const Area& area, Wanted wanted) {
    std::size_t hits = 0, all = 0;
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, pixels.height); ++y)
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, pixels.width); ++x) {
            hits += wanted(PixelAt(pixels, x, y)) ? 1 : 0;
            ++all;
        }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

// How many neighbouring pixels of the area (side by side) differ by more than `over` (the sum of
// the three channels' differences). A world drawn at half the resolution and stretched back over
// the window changes by at most about half its contrast from one pixel to the next.
std::size_t Steps(const engine::FramePixels& pixels, const Area& area, int over) {
    std::size_t n = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x + 1 < area.x1; ++x) {
            const test::Rgb a = PixelAt(pixels, x, y), b = PixelAt(pixels, x + 1, y);
            n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > over ? 1 : 0;
        }
    return n;
}

bool Dark(const test::Rgb& c) { return c.r + c.g + c.b < 120; }
bool Light(const test::Rgb& c) { return c.r > 170 && c.g > 170 && c.b > 170; }

// Where an element shows, in window pixels from the top left; empty when it does not show.
Area ShownArea(engine::Engine& engine, const engine::GameObject& object, int windowHeight) {
    std::vector<engine::GameObject*> roots;
    engine::FindCanvasRoots(engine, roots);
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current(engine);
    Area area;
    engine::WalkCanvas(roots, [&](const engine::UiElement& element) {
        if (element.object == &object) {
            const engine::UiRect shown = element.ShownBounds();
            const glm::vec2 low = mapping.ToScreen(shown.min), high = mapping.ToScreen(shown.max);
            area = {static_cast<int>(low.x), windowHeight - static_cast<int>(high.y), static_cast<int>(high.x),
                    windowHeight - static_cast<int>(low.y)};
        }
        return true;
    });
    return area;
}

// A level of a fresh player's game in a window of the size RR_WINDOW_SIZE names, its input the
// window's own; frames are drawn once the level is open.
class DeveloperConsoleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        own_ = test::OpenOwnWindow(test::WindowSizeFromEnvironment());
        if (!own_.backend) GTEST_SKIP() << own_.error;
        window_ = own_.window.get();
        engine::Log::SetConsoleEnabled(false);
        SimulationOptions options;
        options.songID = 2;
        rig_ = std::make_unique<test::LevelTestRig>(window_->input(), options);
        ASSERT_TRUE(rig_->simulation().Open()) << rig_->simulation().result().error;
        engine::Engine& engine = rig_->engine();
        pump_ = engine.AddFrameHook(engine::FramePhase::Render, [this] { window_->PumpEvents(); });
        renderer_ = std::make_unique<engine::Renderer>(engine, *own_.backend);
        renderer_->SetSpriteSource(scenes::GameSpriteSource(engine.streamingAssetsPath()));
        renderer_->onFrameDrawn.AddListener([this](engine::RenderBackend& b) {
            if (wanted_) {
                EXPECT_TRUE(b.ReadPixels(pixels_));
            }
            wanted_ = false;
        });
    }
    void TearDown() override {
        if (!rig_) return;
        engine::QualitySettings::current().SetQualityLevel(engine::QualitySettings::kDefaultLevel);
        rig_->engine().RemoveFrameHook(pump_);
        renderer_.reset();
        rig_.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    engine::Engine& engine() { return rig_->engine(); }
    engine::SdlInput& keyboard() { return *window_->input(); }

    // A key as the window delivers it: the key, then the character it types (if any), one frame.
    void Press(engine::Key key, const char* typed = "") {
        keyboard().KeyDown(key);
        keyboard().TextInput(typed);
        engine().RunFrame();
    }
    void Type(const std::string& text) {
        keyboard().TextInput(text);
        engine().RunFrame();
    }

    // Draws one frame and keeps it (in RR_SCREENSHOTS as NAME-WxH.png when that is set).
    const engine::FramePixels& Capture(const std::string& name) {
        wanted_ = true;
        engine().RunFrame();
        EXPECT_GT(pixels_.width, 0);
        if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            const std::string file = name + "-" + std::to_string(pixels_.width) + "x" + std::to_string(pixels_.height) + ".png";
            EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / file, pixels_), "");
        }
        return pixels_;
    }
    Area Shown(const engine::GameObject& object) { return ShownArea(engine(), object, window_->drawableSize().y); }

    test::OwnWindow own_;
    engine::SdlWindow* window_ = nullptr;
    std::unique_ptr<test::LevelTestRig> rig_;
    std::unique_ptr<engine::Renderer> renderer_;
    int pump_ = 0;
    bool wanted_ = false;
    engine::FramePixels pixels_;
};

// The row of the console's overlay that shows `text`, or null.
const engine::Text* RowShowing(const DeveloperConsole& console, const std::string& text) {
    for (const engine::Text* row : console.overlay()->GetComponentsInChildren<engine::Text>())
        if (row->text == text) return row;
    return nullptr;
}

TEST_F(DeveloperConsoleWindowTest, TypedCommandsAnswerInThePanelOverTheLevelAndTheMeterShowsWhereItsRectangleSays) {
    DeveloperConsole* console = DeveloperConsole::Find();
    ASSERT_NE(console, nullptr) << "the loading scene makes the console";
    engine().RunFrames(10);
    const engine::FramePixels before = Capture("console-closed");

    Press(engine::Key::Backquote, "`");
    ASSERT_NE(console->overlay(), nullptr) << "the backquote opens the console";
    Type("help quality");
    Press(engine::Key::Return);
    Type("CheckQuality");
    Press(engine::Key::Return);
    const engine::FramePixels& shot = Capture("console-answer");
    EXPECT_EQ(console->typing(), "");

    const int width = shot.width, height = shot.height;
    const Area panel = Shown(*console->overlay());
    EXPECT_EQ(panel.x0, 0);
    EXPECT_EQ(panel.x1, width);
    EXPECT_EQ(panel.y0, 0) << "the panel hangs from the top of the window";
    EXPECT_GT(panel.y1, height / 3);
    EXPECT_LT(panel.y1, height * 2 / 3) << "the lower part of the screen shows the level";
    // The panel covers the level: what was light there is dark now (but for the text).
    EXPECT_GT(Share(shot, panel, Dark), 0.8);
    const Area below{0, panel.y1 + 4, width, height};
    EXPECT_GT(Share(shot, below, Light), 0.0) << "the level still shows below the panel";

    // The answers' rows hold light text, inside the window, left-aligned in the panel's margin.
    for (const char* answer : {"> help quality", "High (2)"}) {
        const engine::Text* row = RowShowing(*console, answer);
        ASSERT_NE(row, nullptr) << answer << " is not among the rows";
        const Area area = Shown(row->gameObject());
        EXPECT_GE(area.x0, 0);
        EXPECT_LE(area.x1, width);
        EXPECT_GT(Share(shot, area, Light), 0.004) << answer << ": no text drawn in its row";
    }
    // The command line shows the prompt in its own colour (yellow), below the answers.
    const engine::Text* line = RowShowing(*console, "> _");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(Share(shot, Shown(line->gameObject()), [](const test::Rgb& c) { return c.r > 150 && c.g > 130 && c.b < 110; }), 0.001);
    // No row's text runs past the panel's right edge: the last column of the panel stays dark.
    EXPECT_EQ(Share(shot, {width - 2, 0, width, panel.y1}, Light), 0.0);

    // A screen made while the console is open (a popup, the next scene's canvas) goes under it.
    engine::GameObject& late = engine::GameObject::Create("LateScreen");
    auto& lateRect = late.AddComponent<engine::RectTransform>();
    lateRect.anchorMin = {0.0f, 0.0f};
    lateRect.anchorMax = {1.0f, 1.0f};
    late.AddComponent<engine::Image>().color = {0.95f, 0.95f, 0.95f, 1.0f};
    engine().RunFrame();
    const engine::FramePixels& over = Capture("console-over-new-screen");
    EXPECT_GT(Share(over, panel, Dark), 0.8) << "the new screen covers the console";
    EXPECT_GT(Share(over, Shown(RowShowing(*console, "High (2)")->gameObject()), Light), 0.004);
    EXPECT_GT(Share(over, below, Light), 0.9);
    engine::Destroy(late);

    // The frame-rate meter over everything made before it, at its rectangle in window pixels.
    Press(engine::Key::Escape);
    EXPECT_EQ(console->overlay(), nullptr);
    CheckFPS& meter = *CheckFPS::Instance();
    meter.SetRender(true);
    engine().RunFrames(60);
    ASSERT_FALSE(meter.sFPS.empty()) << "no reading after a second";
    const engine::FramePixels& fps = Capture("fps-meter");
    const glm::vec4 r = meter.startRect;
    const Area window = Shown(*meter.window());
    EXPECT_NEAR(window.x0, r.x, 1.0);
    EXPECT_NEAR(window.y0, r.y, 1.0);
    EXPECT_NEAR(window.x1 - window.x0, r.z, 1.0);
    EXPECT_NEAR(window.y1 - window.y0, r.w, 1.0);
    const auto reading = [c = test::ToRgb(meter.color)](const test::Rgb& p) { return test::Near(p, c, 60); };
    EXPECT_GT(Share(fps, window, reading), 0.01) << "the reading is drawn in its colour inside the window";
    // The reading is in the middle of the window, up and down.
    double rows = 0.0, hits = 0.0;
    for (int y = window.y0; y < window.y1; ++y) {
        const double share = Share(fps, {window.x0, y, window.x1, y + 1}, reading);
        rows += share * y;
        hits += share;
    }
    ASSERT_GT(hits, 0.0);
    EXPECT_NEAR(rows / hits, (window.y0 + window.y1) / 2.0, (window.y1 - window.y0) / 16.0);
    // The reading is the label's only text and sits inside the window: none of its colour around it.
    const Area around{window.x1 + 2, window.y0, window.x1 + 60, window.y1};
    EXPECT_EQ(Share(fps, around, reading), Share(before, around, reading));
}

TEST_F(DeveloperConsoleWindowTest, LowQualityBlursTheWorldButNotTheInterface) {
    // A finger held still starts the level and never steers; the game is held still a moment in,
    // so that each level draws the same scene.
    const glm::vec2 middle = glm::vec2(window_->windowSize()) * 0.5f;
    keyboard().MouseButton(0, true, middle);
    engine().RunFrames(90);
    GameplayComposer* composer = rig_->simulation().composer();
    ASSERT_NE(composer, nullptr);
    ASSERT_EQ(composer->state(), GameplayComposer::State::Play);
    engine().time().timeScale = 0.0;

    std::vector<engine::FramePixels> shots;
    for (const engine::QualityLevel& level : engine::QualitySettings::current().levels()) {
        engine::QualitySettings::current().SetQualityLevel(static_cast<int>(shots.size()));
        engine().RunFrame();
        shots.push_back(Capture("quality-" + level.name));
    }
    keyboard().MouseButton(0, false, middle);
    const int width = shots[0].width, height = shots[0].height;
    const Area world{0, height * 2 / 5, width, height * 4 / 5};  // the track and the runner
    const Area top{0, 0, width, height / 8};                      // the score, the stars, the home button
    // Hard steps (more than about two thirds of the track's edge against the grass) in the world:
    // fewer the lower the level's resolution, next to none at half.
    const std::size_t low = Steps(shots[0], world, 200), medium = Steps(shots[1], world, 200), high = Steps(shots[2], world, 200);
    EXPECT_LT(low * 10, high) << "Low draws the world at half the resolution";
    EXPECT_LT(low, medium);
    EXPECT_LT(medium, high);
    // The interface is drawn at the window's resolution at every level: as many steps as at High.
    const double ui = static_cast<double>(Steps(shots[2], top, 100));
    EXPECT_GT(ui, 0.0);
    for (std::size_t i = 0; i + 1 < shots.size(); ++i)
        EXPECT_NEAR(static_cast<double>(Steps(shots[i], top, 100)), ui, 0.05 * ui) << "the interface is blurred at level " << i;
}

}  // namespace
}  // namespace rr
