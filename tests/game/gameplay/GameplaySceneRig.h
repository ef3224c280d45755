#pragma once
// The gameplay scene on songs of our own: the run-wide services come from the real loading scene
// (with the built assets), then a song made by the test is put in as the current song and the
// gameplay scene opens on it.

#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SingletonMono.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/SongPlayData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapSetting.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/LoadingRun.h"
#include "game/scenes/LoadingScene.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::test {

// A song of `count` flat notes a second apart from `firstTime` on; the notes in `linked` link to
// the next.
inline std::string SongText(int count, const std::set<int>& linked = {}, float firstTime = 1.0f) {
    std::string text = "id\tname\ttime";
    for (int i = 0; i < count; ++i) {
        text += fmt::format(
            "\n{}\tn\t{}\t0\t0\t0\t0\t0\t0\tB\tFlatPlatform\t{}\t0.5\tMusicNote\t0.1\t0.05\t0.1\t1\tLanding\t1\tRunStart"
            "\t1\tRunLoop\t1\tRunEnd\t1\tJumpOff\t1\tAirBegin\t1\tAirLoop\t1\tDie",
            i, firstTime + static_cast<float>(i), linked.count(i) ? 1 : 0);
    }
    return text;
}

class GameplaySceneRig : public ::testing::Test {
protected:
    GameplaySceneRig() : data_("composer"), engine_(BuiltGameConfig(data_.path())) {
        engine::Log::SetConsoleEnabled(std::getenv("RR_TEST_LOG") != nullptr);
        scenes::RegisterLoadingScene(engine_);
        scenes::RegisterGameplayScene(engine_);
        const scenes::LoadingRun loading = scenes::RunLoadingScene(engine_, 6000, false);
        if (!loading.completed) throw std::runtime_error("the loading scene did not complete");
    }
    ~GameplaySceneRig() override { engine::Log::SetConsoleEnabled(true); }

    // Makes a song of our own the current one; the music clip, when given, lasts `clipSeconds`.
    // The song's map setting, a record of its own, for the test to change.
    std::shared_ptr<MapSetting> UseSong(const std::string& text, float clipSeconds = 0.0f) {
        auto* playerData = SingletonMono<PlayerData>::Instance();
        auto setting = std::make_shared<MapSetting>(*playerData->listSongPlayData.front()->songSetting);
        setting->songData = std::make_shared<engine::TextAsset>("TestSong", text);
        if (clipSeconds > 0.0f) {
            std::vector<float> silence(static_cast<std::size_t>(clipSeconds * 1000.0f), 0.0f);
            setting->music = engine::AudioClip::FromPcm("TestMusic", std::move(silence), 1, 1000);
        }
        auto song = std::make_shared<SongPlayData>(playerData->listSongPlayData.front()->songContent);
        song->songSetting = setting;
        playerData->currentSongPlayData = song;
        return setting;
    }

    // Opens the gameplay scene; `resume` is stored as the resume note index first when given.
    GameplayComposer* Open(std::optional<int> resume = std::nullopt) {
        engine_.scenes().CancelPendingLoads();
        engine_.scenes().LoadScene(std::string(scenes::kGameplaySceneName));
        if (resume) Scene().Save<std::int32_t>(GameplayComposer::kLastPlayedNoteIndexKey, *resume);
        engine_.RunFrame();
        return scenes::CurrentComposer();
    }

    // Runs frames until a gameplay object other than `old`'s has composed its level (a revive).
    // (The new composer may take the old one's address: the old one's Ref tells them apart.)
    GameplayComposer* WaitForNewLevel(GameplayComposer* old, int maxFrames = 30) {
        const engine::Ref<GameplayComposer> before(old);
        for (int frame = 0; frame < maxFrames; ++frame) {
            engine_.RunFrame();
            GameplayComposer* now = scenes::CurrentComposer();
            if (now && (!before || now != before.get()) && now->composed()) return now;
        }
        return nullptr;
    }

    MemoryDictionaryStorage& Scene() { return SingletonMono<MemoryStorage>::Instance()->scene; }

    test::TempFolder data_;
    engine::Engine engine_;
};

}  // namespace rr::test
