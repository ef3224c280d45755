// The screen families as the shipped files lay them out on the 1080 x 1920 canvas: every button
// lies on the canvas and no two buttons of one screen overlap, with every screen shown at once.
// A screen added to a family file is checked without a new test.

#include "engine/assets/ObjectTemplateReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameComponents.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rr {
namespace {

// Builds each family file of the screens folder into an object tree, switches the whole tree on,
// and walks it as laid out on the canvas to collect the shown box of every button. The boxes are
// grouped by the screen they belong to, then checked one by one against the canvas and pair by
// pair against each other. The fixture registers the game's component kinds before any file is
// read, because the reader builds the objects through that registry.
const std::filesystem::path kScreens = std::filesystem::path(RR_SOURCE_ASSETS_DIR) / "AssetBundle" / "Android" / "prefabs" / "screens";

// Activates each object itself, all the way down, so a panel stored as inactive is measured with
// the rest.
void ShowAll(engine::GameObject& object) {
    object.SetActive(true);
    for (engine::Transform* child : object.transform().children()) ShowAll(child->gameObject());
}

struct Shown {
    std::string path;
    engine::UiRect bounds;  // of the corners as shown
};

class ScreenTemplatesTest : public test::EngineTest {
protected:
    ScreenTemplatesTest() { scenes::RegisterGameComponents(registry_); }

    // The stem is taken twice because the names carry two extensions: "HomeScreens.prefab.json"
    // gives "HomeScreens.prefab", then "HomeScreens". A file that cannot be opened or parsed
    // throws, and the caller turns that into a failure.
    engine::GameObject& Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return engine::BuildObjectTemplate(nlohmann::json::parse(in), file.stem().stem().string(), file.string(), registry_);
    }

    engine::ComponentRegistry registry_;
};

TEST_F(ScreenTemplatesTest, EveryButtonIsOnTheCanvasAndNoneOfOneScreenOverlapAnother) {
    int families = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kScreens)) {
        if (entry.path().extension() != ".json") continue;
        ++families;
        SCOPED_TRACE(entry.path().filename().string());
        engine::GameObject* root = nullptr;
        ASSERT_NO_THROW(root = &Read(entry.path()));
        ShowAll(*root);
        // The buttons of each screen (a child of the family's root; the root's own count as one).
        std::vector<std::vector<Shown>> screens(static_cast<std::size_t>(root->transform().childCount()) + 1);
        // Climbs from the object to the ancestor directly under the root and returns that child's
        // index plus one, so a button anywhere below the second child lands in group 2. The root
        // has no parent and gives 0.
        const auto screenOf = [&](const engine::GameObject& object) -> std::size_t {
            const engine::Transform* t = &object.transform();
            while (t->parent() && t->parent() != &root->transform()) t = t->parent();
            if (!t->parent()) return 0;
            for (int i = 0; i < root->transform().childCount(); ++i)
                if (root->transform().GetChild(i) == t) return static_cast<std::size_t>(i) + 1;
            return 0;
        };
        engine::WalkCanvas(std::vector<engine::GameObject*>{root}, [&](const engine::UiElement& element) {
            if (element.object->GetComponent<engine::Button>()) {
                // The box starts inside out so that the first corner replaces both ends. After the
                // last corner it is the upright box around the button, even if the button is
                // turned.
                engine::UiRect shown{glm::vec2(1e9f), glm::vec2(-1e9f)};
                for (const glm::vec2 corner : element.Corners(element.rect)) {
                    shown.min = glm::min(shown.min, corner);
                    shown.max = glm::max(shown.max, corner);
                }
                screens[screenOf(*element.object)].push_back({element.object->name(), shown});
            }
            return true;
        });
        // Buttons of different screens are never compared: they may share a place although all
        // screens are on here.
        for (const auto& buttons : screens)
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const engine::UiRect& a = buttons[i].bounds;
                EXPECT_TRUE(a.min.x >= 0.0f && a.min.y >= 0.0f && a.max.x <= 1080.0f && a.max.y <= 1920.0f)
                    << buttons[i].path << " leaves the canvas";
                // A button collapsed to a line or a point could pass both other checks.
                EXPECT_GT(a.size().x * a.size().y, 0.0f) << buttons[i].path << " has no area";
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const engine::UiRect& b = buttons[j].bounds;
                    // Touching edges count as apart: a button ending at x = 540 and one starting
                    // there pass.
                    const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                    EXPECT_TRUE(apart) << buttons[i].path << " overlaps " << buttons[j].path;
                }
            }
    }
    // Without the count, a folder with no family files would pass with nothing checked. A new
    // family file has to raise it.
    EXPECT_EQ(families, 7) << "GameplayScreens, HomeScreens, LoadingScreens, LoadingCover, OnScreenMessages, SelectCharacterScreen and ShopScreen";
}

}  // namespace
}  // namespace rr
