// A full-screen promotion drawn in a real window over a light game screen: the card covers the
// screen, the picture the loader names shows in its panel, and the game underneath is paused.
// Set RR_SCREENSHOTS to a folder to keep the picture.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/resources/AssetBundleSystem.h"
#include "game/scenes/GameSprites.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"
#include "game/ui/crosspromo/CrossPromotionPresenter.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace rr {
namespace {

class CrossPromotionWindowTest : public test::GlTest {
protected:
    test::Rgb AtCanvas(float x, float y) const {
        return At(static_cast<int>(x / 2.0f), kHeight - 1 - static_cast<int>(y / 2.0f));
    }
};

TEST_F(CrossPromotionWindowTest, AFullScreenPromotionCoversTheGameWithItsPicture) {
    engine::EngineConfig config;
    config.streamingAssetsPath = RR_BUILT_ASSETS_DIR;
    engine::Engine engine(config);
    engine.scenes().Register("Test", [] {});
    engine.scenes().LoadScene("Test");

    // The shipped bundle, whose pictures the game's sprite source finds.
    auto& bundles = engine::GameObject::Create("Bundles").AddComponent<AssetBundleSystem>();
    // Read on a worker: frames on the fixed clock pass faster than the file arrives.
    for (int tries = 0; tries < 5000 && !bundles.bundle(); ++tries) {
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(bundles.bundle(), nullptr) << "the shipped bundle never loaded";

    engine::GameObject& sky = engine::GameObject::Create("Sky");
    auto& rect = sky.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    sky.AddComponent<engine::Image>().color = {0.55f, 0.80f, 0.95f, 1.0f};

    engine::GameObject& object = engine::GameObject::Create(InHouseCrossPromotionHelper::kReceiverName);
    auto& helper = object.AddComponent<InHouseCrossPromotionHelper>();
    auto& presenter = object.AddComponent<CrossPromotionPresenter>();
    std::string asked;
    presenter.pictureLoader = [&asked](const std::string& url, CrossPromotionPresenter::SpriteCallback done) {
        asked = url;
        done("PromoFallback2");
    };
    engine.RunFrame();  // the presenter finds the helper

    CrossPromotionAd ad;
    ad.title = "Sky Drummer";
    ad.picture = "http://127.0.0.1:1/sky.png";
    helper.promotionShown.Invoke(ad);
    ASSERT_NE(presenter.card(), nullptr);
    EXPECT_EQ(asked, ad.picture);
    EXPECT_EQ(presenter.pictureSprite(), "PromoFallback2");
    EXPECT_EQ(engine.time().timeScale, 0.0);
    ASSERT_NE(presenter.closeButton(), nullptr);
    EXPECT_TRUE(presenter.closeButton()->gameObject().activeSelf()) << "a full-screen promotion closes at once";

    engine::Renderer renderer(engine, *backend_);
    renderer.SetSpriteSource(scenes::GameSpriteSource(RR_BUILT_ASSETS_DIR));
    renderer.onFrameDrawn.AddListener([this](engine::RenderBackend& b) { EXPECT_TRUE(b.ReadPixels(pixels_)); });
    engine.RunFrame();
    if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / "cross-promotion-full.png", pixels_), "");
    }

    // The light screen is covered at its edge; the picture's night sky (dark, bluish) and its
    // teal platforms show inside the panel.
    const test::Rgb edge = AtCanvas(10, 960);
    EXPECT_LT(edge.r + edge.g + edge.b, 90) << edge;
    const test::Rgb skyTop = AtCanvas(540, 1560);
    EXPECT_GT(skyTop.b, skyTop.r) << skyTop;
    EXPECT_FALSE(test::Near(skyTop, AtCanvas(540, 1780), 6)) << "the picture differs from the panel";

    presenter.closeButton()->Click();
    EXPECT_EQ(presenter.card(), nullptr);
    EXPECT_EQ(engine.time().timeScale, 1.0);
}

}  // namespace
}  // namespace rr
