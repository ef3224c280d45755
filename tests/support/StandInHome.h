#pragma once
// StandInHome: a home scene of the test's own, registered under "Home" after the game's scenes: the
// canvas kHomeCanvasName with, deep inside it, the kPlayCurrentSongButtonName button that opens the
// level behind the cover as the real home screen's does. Its parts can be left out or broken, and a
// veil (an image that takes taps) can lie over the button for a while, as the cover does.
// Counts its builds and the button's clicks.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/SceneName.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/data/PlayerRecord.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HomeSceneNames.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace rr::test {

// Takes its object away once the game has run this long since it started (unscaled seconds).
class GoesAwayAfter final : public engine::Component {
    RR_COMPONENT(GoesAwayAfter)
public:
    double seconds = 0.0;

protected:
    void Start() override { since_ = engine::Time::unscaledTime(); }
    void Update() override {
        if (engine::Time::unscaledTime() - since_ >= seconds) gameObject().SetActive(false);
    }

private:
    double since_ = 0.0;
};

struct StandInHome {
    bool canvas = true;          ///< the canvas root carries kHomeCanvasName (else another name)
    bool button = true;          ///< the play object is there
    bool buttonComponent = true; ///< it has a Button
    bool opensLevel = true;      ///< its click opens the level
    double veilSeconds = 0.0;    ///< a veil over the button for this long (infinity: for good)
    int builds = 0;
    int clicks = 0;

    /// The game's scenes, then this home under "Home"; hand it to the start-up as its registration.
    void Register(engine::Engine& engine) {
        scenes::RegisterGameScenes(engine);
        engine.scenes().Register(std::string(ToString(SceneName::Home)), [this] { Build(); });
    }

private:
    static engine::GameObject& Element(const std::string& name, engine::GameObject* parent, glm::vec2 size) {
        engine::GameObject& object = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
        object.AddComponent<engine::RectTransform>().sizeDelta = size;
        return object;
    }

    void Build() {
        ++builds;
        engine::GameObject& root = Element(canvas ? std::string(scenes::kHomeCanvasName) : "OtherCanvas", nullptr, {1080, 1920});
        // At some depth, as the real list's header holds it.
        engine::GameObject& header = Element("SongList", &root, {1080, 600});
        engine::GameObject& cell = Element("Header", &header, {1080, 400});
        if (button) {
            engine::GameObject& play = Element(std::string(scenes::kPlayCurrentSongButtonName), &cell, {600, 300});
            play.AddComponent<engine::Image>().raycastTarget = true;
            if (buttonComponent) {
                auto& pressed = play.AddComponent<engine::Button>();
                pressed.onClick.AddListener([this] {
                    ++clicks;
                    if (opensLevel) SimpleSceneLoader::Instance()->LoadSceneAsync(SceneName::Gameplay, true);
                });
            }
        }
        if (veilSeconds > 0.0) {
            engine::GameObject& veil = Element("Veil", &root, {1080, 1920});  // drawn over the list
            veil.AddComponent<engine::Image>().raycastTarget = true;
            if (veilSeconds < std::numeric_limits<double>::infinity())
                veil.AddComponent<GoesAwayAfter>().seconds = veilSeconds;
        }
    }
};

/// Stores, in a data folder, a player who has completed a song: the loading opens home for them.
/// `change` shapes the record further (purchases, say).
inline void StoreReturningPlayer(const std::filesystem::path& dataDir, const std::function<void(PlayerRecord&)>& change = {}) {
    PlayerRecord record;
    record.numberOfSongCompleted = 1;
    if (change) change(record);
    engine::PreferenceStore store(dataDir);
    store.SetString(PlayerRecord::PlayerPrefsKey(), record.ToJson().dump());
    if (!store.Flush()) throw std::runtime_error("the returning player could not be stored in " + dataDir.string());
}

}  // namespace rr::test
