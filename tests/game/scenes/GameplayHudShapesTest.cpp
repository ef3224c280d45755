// The gameplay HUD as the gameplay scene builds it, on screens of several shapes: every element
// that shows lies on the screen, elements pinned to the top keep their distance from the top edge,
// and a taller or a landscape screen makes no elements overlap that do not overlap on a 9:16 one.

#include "tests/game/gameplay/GameplaySceneRig.h"

#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

struct Shown {
    engine::UiRect rect;    // canvas pixels, as laid out (before a pulse or a punch scales it)
    engine::UiRect bounds;  // as shown
};

class GameplayHudShapesTest : public test::GameplaySceneRig {
protected:
    GameplayHudShapesTest() { engine_.SetInputSource(input_); }

    // Every element of the level's screens that draws something now, by its object path.
    std::map<std::string, Shown> ShownElements(glm::ivec2 screen) {
        input_->SetScreenSize(screen.x, screen.y);
        engine_.RunFrame();
        std::vector<engine::GameObject*> roots;
        engine::FindCanvasRoots(engine_, roots);
        std::map<std::string, Shown> out;
        engine::WalkCanvas(roots, [&](const engine::UiElement& element) {
            if (!(element.alpha > 0.0f)) return false;
            const engine::GameObject& object = *element.object;
            const auto* image = object.GetComponent<engine::Image>();
            const auto* text = object.GetComponent<engine::Text>();
            const auto* slider = object.GetComponent<engine::Slider>();
            const bool draws = (image && image->enabled() && image->color.w > 0.0f) ||
                               (text && text->enabled() && !text->text.empty()) || (slider && slider->enabled());
            if (draws) out[PathOf(object)] = {element.rect, element.ShownBounds()};
            return true;
        });
        return out;
    }

    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name();
        for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        constexpr float kTouch = 0.5f;  // sharing an edge is not overlapping
        return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
               b.min.y + kTouch < a.max.y;
    }

    static std::set<std::pair<std::string, std::string>> Overlapping(const std::map<std::string, Shown>& shown) {
        std::set<std::pair<std::string, std::string>> pairs;
        for (auto a = shown.begin(); a != shown.end(); ++a)
            for (auto b = std::next(a); b != shown.end(); ++b)
                if (Overlap(a->second.rect, b->second.rect)) pairs.insert({a->first, b->first});
        return pairs;
    }

    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
};

TEST_F(GameplayHudShapesTest, TheHudStaysOnTheScreenPinnedToItsEdgesAtEveryShape) {
    UseSong(test::SongText(40));
    ASSERT_NE(Open(), nullptr);
    engine_.RunFrame();

    const std::map<std::string, Shown> upright = ShownElements({1080, 1920});
    const glm::vec2 uprightCanvas = engine::CanvasMapping::ForScreen({1080, 1920}).size;
    const auto findScore = [](const std::map<std::string, Shown>& shown) {
        for (const auto& [path, s] : shown)
            if (path.ends_with("/ScoreText")) return &s;
        return static_cast<const Shown*>(nullptr);
    };
    const Shown* uprightScore = findScore(upright);
    ASSERT_NE(uprightScore, nullptr) << "the score does not show";
    const float scoreFromTop = uprightCanvas.y - uprightScore->rect.max.y;
    const auto uprightOverlaps = Overlapping(upright);

    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        const std::map<std::string, Shown> shown = ShownElements(screen);
        const glm::vec2 canvas = engine::CanvasMapping::ForScreen(screen).size;
        // The same elements show, each wholly on the screen.
        ASSERT_EQ(shown.size(), upright.size());
        for (const auto& [path, s] : shown) {
            ASSERT_EQ(upright.count(path), 1u) << path;
            EXPECT_GE(s.bounds.min.x, -0.5f) << path;
            EXPECT_GE(s.bounds.min.y, -0.5f) << path;
            EXPECT_LE(s.bounds.max.x, canvas.x + 0.5f) << path;
            EXPECT_LE(s.bounds.max.y, canvas.y + 0.5f) << path;
            // Whatever shows in the top quarter at 9:16 keeps its distance from the top edge.
            const engine::UiRect& was = upright.at(path).rect;
            if (was.max.y > uprightCanvas.y * 0.75f) {
                EXPECT_NEAR(canvas.y - s.rect.max.y, uprightCanvas.y - was.max.y, 0.01f) << path;
            }
        }
        const Shown* score = findScore(shown);
        ASSERT_NE(score, nullptr);
        EXPECT_NEAR(canvas.y - score->rect.max.y, scoreFromTop, 0.01f);
        EXPECT_NEAR((score->rect.min.x + score->rect.max.x) * 0.5f, canvas.x * 0.5f, 0.01f);  // still centred
        for (const auto& pair : Overlapping(shown))
            EXPECT_EQ(uprightOverlaps.count(pair), 1u) << pair.first << " now overlaps " << pair.second;
    }
}

}  // namespace
}  // namespace rr
