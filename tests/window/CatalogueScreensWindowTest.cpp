// The character and shop screens drawn in a real window from the shipped templates, sprites and
// catalogues, over a plain home canvas: each picture shows the open panel over a darkened screen,
// with the cells' cards in it. Set RR_SCREENSHOTS to a folder to keep the pictures.

#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/scenes/GameSprites.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"
#include "tests/game/ui/character/CatalogueScreenFixture.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace rr {
namespace {

// The catalogue screens' rig outside a test of its own (the window suite is the test).
struct Screens final : test::CatalogueScreenFixture {
    void TestBody() override {}
    using CatalogueScreenFixture::Canvas;
    using CatalogueScreenFixture::LoadData;
    using DataFixture::engine_;
};

class CatalogueScreensWindowTest : public test::GlTest {
protected:
    /// Draws one frame of the rig's scene through the game's renderer and returns its pixels.
    const engine::FramePixels& DrawScene(Screens& rig, const std::string& name) {
        engine::Renderer renderer(rig.engine_, *backend_);
        renderer.SetSpriteSource(scenes::GameSpriteSource(RR_SOURCE_ASSETS_DIR));
        renderer.onFrameDrawn.AddListener([this](engine::RenderBackend& b) { EXPECT_TRUE(b.ReadPixels(pixels_)); });
        rig.engine_.RunFrame();
        if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / (name + ".png"), pixels_), "");
        }
        return pixels_;
    }
    /// A plain home screen under the screens: a light sky colour, so the backdrop's darkening shows.
    static void HomeBackground(Screens& rig) {
        engine::GameObject& sky = engine::GameObject::Create("Sky", &rig.Canvas());
        auto& rect = sky.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        sky.AddComponent<engine::Image>().color = {0.55f, 0.80f, 0.95f, 1.0f};
    }
    /// The pixel at the window point of a canvas point (1080 x 1920, from the bottom left).
    test::Rgb AtCanvas(float x, float y) const {
        return At(static_cast<int>(x / 2.0f), kHeight - 1 - static_cast<int>(y / 2.0f));
    }
};

TEST_F(CatalogueScreensWindowTest, TheCharacterScreenShowsItsPanelOverTheDarkenedHome) {
    Screens rig;
    rig.LoadData();
    HomeBackground(rig);
    SelectCharacterViewController& screen = scenes::BuildSelectCharacterScreen(rig.Canvas());
    DrawScene(rig, "character-screen-hidden");
    EXPECT_TRUE(test::Near(AtCanvas(10, 960), {140, 204, 242}, 4)) << "hidden: the home shows as it is";

    screen.Show();
    DrawScene(rig, "character-screen");
    const test::Rgb margin = AtCanvas(10, 960);
    EXPECT_LT(margin.r + margin.g + margin.b, 140 + 204 + 242 - 300) << "the backdrop darkens the home: " << margin;
    EXPECT_FALSE(test::Near(AtCanvas(540, 1700), margin, 10)) << "the header is drawn";
}

TEST_F(CatalogueScreensWindowTest, TheShopShowsItsPanelOverTheDarkenedHome) {
    Screens rig;
    rig.LoadData();
    HomeBackground(rig);
    ShopScrollViewcontroller& shop = scenes::BuildShopScreen(rig.Canvas());
    shop.Show();
    DrawScene(rig, "shop-screen");
    const test::Rgb margin = AtCanvas(10, 960);
    EXPECT_LT(margin.r + margin.g + margin.b, 140 + 204 + 242 - 300) << margin;
    // The first item's light card, under the heading.
    EXPECT_GT(AtCanvas(680, 1320).r, 180) << AtCanvas(680, 1320);
}

}  // namespace
}  // namespace rr
