#pragma once
// A fresh headless engine for tests of the player data and the loading: its own player data
// folder (removed afterwards), a scene "Test", and the log captured. Services are found or made
// through their single-instance accessors; the JSON file database and the remote configuration
// (a local source) are filled directly, so no archive is read unless a test asks for it.

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/FirebaseManager.h"
#include "game/app/LocalRemoteConfig.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/JsonFileDatabase.h"
#include "game/services/AdsSystem.h"
#include "game/services/AnalyticService.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

/// An ad service whose rewarded videos the test finishes (or not) by hand.
class ScriptedAdsSystem final : public AdsSystem {
    RR_COMPONENT(ScriptedAdsSystem)
public:
    int requests = 0;
    RewardType lastRewardType = RewardType::Ruby;
    std::function<void(bool)> pending;

    void DoWatchRewardAds(RewardType rewardType, std::function<void(bool)> onCompleted) override {
        ++requests;
        lastRewardType = rewardType;
        pending = std::move(onCompleted);
    }
    bool IsRewardAdsReady() const override { return true; }
    void Finish(bool watched) { std::exchange(pending, {})(watched); }
};

/// An event's parameters as (key, text) pairs, in order.
inline std::vector<std::pair<std::string, std::string>> ParamTexts(const LocalAnalyticsBackend::Event& event) {
    std::vector<std::pair<std::string, std::string>> out;
    if (event.parameters)
        for (const auto& p : *event.parameters) out.emplace_back(p.key, ToText(p.value));
    return out;
}

/// Headless frames of 1/60 s, the player data in `data`, the streaming assets in `assets`.
inline engine::EngineConfig HeadlessConfig(const std::filesystem::path& data, const std::filesystem::path& assets) {
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = data;
    config.streamingAssetsPath = assets;
    return config;
}

class DataFixture : public ::testing::Test {
protected:
    explicit DataFixture(std::filesystem::path streamingAssets = {}) : engine_(HeadlessConfig(data_.path(), streamingAssets)) {
        engine_.scenes().Register("Test", [] {});
        engine_.scenes().Register("Other", [] {});
        engine_.scenes().LoadScene("Test");
    }

    template <class T>
    T& Service() {
        return *SingletonMono<T>::Instance();
    }
    /// A component on an object of its own in the active scene.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        return engine::GameObject::Create(std::string(T::kTypeName)).template AddComponent<T>(std::forward<Args>(args)...);
    }

    void AddJsonFile(const std::string& name, std::string text) {
        Service<JsonFileDatabase>().database[name] = std::make_shared<engine::TextAsset>(name, std::move(text));
    }
    /// Puts a remote-configuration value in force, through a local source given to FirebaseManager.
    void SetRemote(const std::string& key, std::string text) {
        if (!remote_) {
            remote_ = std::make_shared<LocalRemoteConfig>();
            Service<FirebaseManager>().SetRemoteConfigSource(remote_);
        }
        remote_->Set(key, std::move(text));
    }
    /// Loads the game settings from a shipped "GameSettingJson" of `json`.
    void LoadGameSettings(const std::string& json = "{}") {
        AddJsonFile("GameSettingJson", json);
        Service<GameSettingLoader>().DoStuff([](IDependency&) {});
    }
    std::vector<LocalAnalyticsBackend::Event> Events(const std::string& name) {
        return Service<AnalyticService>().localAnalytics()->EventsNamed(name);
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Service<AnalyticService>().localAnalytics()->events()) names.push_back(e.name);
        return names;
    }
    /// Runs frames until `condition` holds, at most `maxFrames`; before each frame the asset reads
    /// started so far are waited for, so that a load takes the same frames every time.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            engine_.assets().WaitForWorkers();
            engine_.RunFrame();
        }
        return condition();
    }
    void RunSeconds(double seconds) {
        const double end = engine_.time().unscaledTime + seconds;
        RunUntil([&] { return engine_.time().unscaledTime >= end - 1e-9; }, 1 << 20);
    }
    /// Everything logged so far, for failure messages.
    std::string LogText() const {
        std::string text;
        for (const auto& line : log_.lines()) text += "[" + std::string(engine::ToString(line.level)) + "] " + line.text + "\n";
        return text;
    }
    /// Unloads the active scene by switching to another one.
    void SwitchScene(const std::string& name = "Other") { engine_.scenes().LoadScene(name); }

    engine::LogCapture log_;  // first: it hears the engine's teardown too
    TempFolder data_;
    engine::Engine engine_;
    std::shared_ptr<LocalRemoteConfig> remote_;  ///< made by the first SetRemote
};

}  // namespace rr::test
