#pragma once
// The home scene's catalogue screens as a player meets them, headless: the shipped catalogues (or a
// test's own) loaded into the real player data, shop data and avatar sprites, a home canvas, and
// the screens copied from the shipped templates under it; a finger (UiTaps) taps them by path.

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopData.h"
#include "game/data/SpriteDatabase.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/HomeCollectionScreens.h"
#include "tests/game/data/AssetFolders.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/UiTaps.h"

#include <memory>
#include <string>

namespace rr::test {

inline std::string ShippedConfig(const std::string& name) { return FileText(ShippedConfigs() / (name + ".json")); }

class CatalogueScreenFixture : public DataFixture {
protected:
    static constexpr const char* kCanvas = "HomeCanvas";

    CatalogueScreenFixture() : DataFixture(RR_SOURCE_ASSETS_DIR) {
        scenes::RegisterGameComponents(engine_.assets().components());
        input_->SetScreenSize(540, 960);
        engine_.SetInputSource(input_);
        LoadGameSettings();
        AddJsonFile("SongListJson", R"([{"songID": 1, "title": "Morning Reel", "assetName": "MorningReel"}])");
        auto setting = std::make_shared<MapSetting>();
        setting->name = "MorningReel";
        Service<MapSettingDatabase>().database["MorningReel"] = setting;
        AddJsonFile("CharListJson", ShippedConfig("CharListJson"));
        AddJsonFile("ShopListJson", ShippedConfig("ShopListJson"));
    }

    /// Loads the player data, the shop and the avatars, as the loading scene does.
    void LoadData() {
        bool player = false, shop = false, sprites = false;
        Service<PlayerData>().DoStuff([&](IDependency&) { player = true; });
        Service<ShopData>().DoStuff([&](IDependency&) { shop = true; });
        Service<SpriteDatabase>().DoStuff([&](IDependency&) { sprites = true; });
        ASSERT_TRUE(RunUntil([&] { return player && shop && sprites; }, 600)) << LogText();
    }
    /// The home canvas the screens lie over.
    engine::Transform& Canvas() {
        if (!canvas_) {
            engine::GameObject& canvas = engine::GameObject::Create(kCanvas);
            auto& rect = canvas.AddComponent<engine::RectTransform>();
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            rect.sizeDelta = {0, 0};
            canvas_ = &canvas.transform();
        }
        return *canvas_;
    }

    PlayerData& player() { return Service<PlayerData>(); }
    PlayerRecord& record() { return player().playerRecord; }

    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    UiTaps taps_{engine_, *input_};

private:
    engine::Transform* canvas_ = nullptr;
};

}  // namespace rr::test
