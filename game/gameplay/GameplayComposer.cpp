#include "game/gameplay/GameplayComposer.h"

#include "engine/core/Fields.h"

#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/app/SceneName.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/core/Development.h"
#include "game/data/GameSetting.h"
#include "game/data/MemoryStorage.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/data/SongPlayData.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameplayReloader.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/MusicSystem.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/services/AnalyticService.h"
#include "game/song/SongData.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>

namespace rr {

namespace {

constexpr auto kModule = ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER;

MemoryDictionaryStorage& SceneStorage() { return SingletonMono<MemoryStorage>::Instance()->scene; }
MemoryDictionaryStorage& GlobalStorage() { return SingletonMono<MemoryStorage>::Instance()->global; }

std::int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void LogEvent(std::string_view name, AnalyticParams params) {
    if (auto* analytics = AnalyticService::Instance()) analytics->LogEvent(name, std::move(params), kModule);
}

PlayerData& ThePlayerData() {
    auto* data = SingletonMono<PlayerData>::Instance();
    if (!data) throw std::runtime_error("the gameplay needs the player data, and there is none");
    return *data;
}

}  // namespace

const char* ToString(GameplayComposer::State state) {
    switch (state) {
        case GameplayComposer::State::Ready: return "Ready";
        case GameplayComposer::State::Play: return "Play";
        case GameplayComposer::State::Pause: return "Pause";
        case GameplayComposer::State::Dead: return "Dead";
        case GameplayComposer::State::EndSong: return "EndSong";
    }
    return "Unknown";
}

GameplayComposer::GameplayComposer(const GameplayComposer& other)
    : Component(other),
      themeSetting(other.themeSetting),
      mainCamera(other.mainCamera),
      mapGenerator(other.mapGenerator),
      musicSystem(other.musicSystem),
      gamePresenter(other.gamePresenter),
      playerScoreSystem(other.playerScoreSystem),
      inputNoteIndex(other.inputNoteIndex),
      cameraFollow(other.cameraFollow),
      _audioOffset(other._audioOffset) {}

void GameplayComposer::Fields(engine::FieldVisitor& v) {
    v.Reference("mainCamera", mainCamera);
    v.Reference("mapGenerator", mapGenerator);
    v.Reference("musicSystem", musicSystem);
    v.Reference("gamePresenter", gamePresenter);
    v.Reference("playerScoreSystem", playerScoreSystem);
    v.Reference("inputNoteIndex", inputNoteIndex);
    v.Reference("cameraFollow", cameraFollow);
}

PlayerEntity* GameplayComposer::playerEntity() {
    if (_playerEntity) return _playerEntity;
    const auto& character = ThePlayerData().currentCharacter;
    if (!character) throw std::runtime_error("the gameplay needs a current character, and there is none");
    auto* templates = SingletonMono<ObjectTemplateDatabase>::Instance();
    const engine::GameObject* runnerTemplate = templates ? templates->GetResource(character->prefabName).get() : nullptr;
    if (!runnerTemplate)
        throw std::runtime_error("the character's runner template \"" + character->prefabName + "\" is not loaded");
    engine::GameObject& runner = engine::Instantiate(*runnerTemplate, &transform());
    _playerEntity = runner.GetComponent<PlayerEntity>();
    if (!_playerEntity)
        throw std::runtime_error("the runner template \"" + character->prefabName + "\" has no PlayerEntity");
    return _playerEntity;
}

void GameplayComposer::Start() { Compose(); }

void GameplayComposer::OnDestroy() {
    // A level left while paused (its scene unloaded, say) must not leave the game's clock stopped
    // for whatever comes next.
    if (_state == State::Pause) engine::Engine::current().time().timeScale = 1.0;
}

void GameplayComposer::Compose() {
    PlayerData& playerData = ThePlayerData();
    // 1. The song of this play and its tuning record.
    _songPlayData = playerData.currentSongPlayData;
    if (!_songPlayData || !_songPlayData->songContent || !_songPlayData->songSetting)
        throw std::runtime_error("the gameplay needs a current song with its map setting, and there is none");
    mapSetting = _songPlayData->songSetting;
    Development::Log("SongPlayData Loaded: " + SongTitle());

    // 2. Where to build from: the resume index of a revive, else the start.
    MemoryDictionaryStorage& scene = SceneStorage();
    _playedNoteIndex = scene.Load<std::int32_t>(kLastPlayedNoteIndexKey, 0);

    // 3. The first start of this song in this scene.
    if (scene.Load<std::int64_t>(kFirstPlayTimeKey, -1) == -1) {
        scene.Save<std::int64_t>(kFirstPlayTimeKey, WallClockSeconds());
        auto* prefs = SingletonMono<PlayerPrefsStorage>::Instance();
        const std::int32_t playCount = (prefs ? prefs->LoadInt(kPlayCount, 0) : 0) + 1;
        if (prefs) prefs->SaveInt(kPlayCount, playCount);
        LogEvent("song_start_" + std::to_string(playCount),
                 {{"item_id", _songPlayData->songContent->GetContentID()}, {"item_name", SongTitle()}});
    }

    // 4. The restart count carried over a scene reload.
    MemoryDictionaryStorage& global = GlobalStorage();
    scene.Save<std::int32_t>(kRestartCountKey, global.Load<std::int32_t>(kRestartCountKey, 0));
    global.Remove(kRestartCountKey);

    // 5. The runner stays hidden while the level is set up.
    PlayerEntity& runner = *playerEntity();
    runner.gameObject().SetActive(false);
    if (cameraFollow) cameraFollow->SetTarget(&runner.transform());

    // 6. Every component gets the level's settings.
    PlayerDance& dance = *runner.playerDance();
    dance.themeSetting = themeSetting;
    mapGenerator->setting = mapSetting.get();
    mapGenerator->themeSetting = themeSetting;
    musicSystem->LoadWithSetting(*mapSetting);
    playerScoreSystem->mapSetting = mapSetting.get();
    playerScoreSystem->StoreInAdvance();
    runner.playerController()->mapSetting = mapSetting.get();
    dance.mapSetting = mapSetting.get();
    runner.playerDeath()->mapSetting = mapSetting.get();
    runner.playerForce()->mapSetting = mapSetting.get();
    dance.mapGeneratorTransform = &mapGenerator->transform();
    runner.playerController()->mainCamera = mainCamera;
    dance.mainCamera = mainCamera;

    // 7. The notes. A song without notes cannot be played: nothing of the track is built.
    if (!mapSetting->songData)
        throw std::runtime_error("the map setting \"" + mapSetting->name + "\" has no song text");
    auto* songData = SongData::Instance();
    if (!songData) throw std::runtime_error("the gameplay needs the song data, and there is none");
    songData->LoadSong(mapSetting->songData->text());
    if (songData->notes.empty())
        throw std::runtime_error("the song \"" + SongTitle() + "\" has no notes: there is nothing to play");

    // 8. The note of each star: fixed by the first level of the run on the shared record.
    const std::int32_t noteCount = NoteCount();
    for (auto& star : mapSetting->starPositions) star.ComputeNoteIndexIfNeeded(noteCount);

    // 9. Music after the last note: the fade and the track's end.
    const float lastNoteTime = songData->notes.back().time;
    float endPadding = mapSetting->kMaxEndTimePadding;
    if (mapSetting->music)
        endPadding = mapSetting->EndTimePadding(mapSetting->music->length(), lastNoteTime);
    else
        Development::Log("The song has no music clip; the end padding is the longest allowed", LogType::Warning);
    musicSystem->endTimePadding = endPadding;
    mapGenerator->endTimePadding = endPadding;

    // 10-11. The pools and the first stretch of track.
    mapGenerator->SetupPool();
    GenerateWorld();

    // 12. The screens show the carried-over values.
    if (gamePresenter) gamePresenter->PrepareUI();
    playerScoreSystem->ForceUpdate();
    musicSystem->ForceUpdate();

    // 13. The runner appears, standing.
    runner.gameObject().SetActive(true);
    dance.PlayIdleAnim();
    _composed = true;
}

void GameplayComposer::GenerateWorld() {
    const NoteList& notes = SongData::Instance()->notes;
    const std::int32_t count = static_cast<std::int32_t>(notes.size());
    // A death after the last note's time stores the note count: the level resumes at the last note.
    std::int32_t start = std::clamp(_playedNoteIndex, 0, count - 1);
    const NoteData* note = &notes[static_cast<std::size_t>(start)];
    Development::Log(fmt::format("Initial Map at {0} with xPlatform = {1} linkWithTheNext = {2}", start,
                                 note->xPlatform, note->linkWithTheNext ? "True" : "False"));
    if (note->linkWithTheNext) {
        // Back to the first note of the linked chain.
        while (start > 0 && notes[static_cast<std::size_t>(start - 1)].linkWithTheNext) --start;
        note = &notes[static_cast<std::size_t>(start)];
        Development::Log(fmt::format("Found first note at {0} with xPlatform = {1}", start, note->xPlatform));
    }
    _startNoteIndex = start;
    if (inputNoteIndex) inputNoteIndex->text = std::to_string(start);

    IMapPlatform* firstPlatform = mapGenerator->BuildInitialMap(start);
    engine::Transform& track = mapGenerator->transform();
    track.Translate(glm::vec3(0.0f, 0.0f, (mapSetting->kStartTimePadding - note->time) * mapSetting->kLengthFactor));
    // From here the track's depth is worked out from the track clock, never summed step by step.
    _trackStartZ = track.position().z;
    _trackStartTime = static_cast<double>(note->time) - mapSetting->kStartTimePadding;
    _trackClock.Reset(_trackStartTime);

    PlayerEntity& runner = *playerEntity();
    const float x = firstPlatform->transform().position().x + firstPlatform->GetPlatformLocalX(0.0f);
    runner.transform().setPosition(glm::vec3(x, 0.0f, 0.0f));
    runner.playerDance()->firstNoteIndex = start;
    musicSystem->SetTime(note->time);
}

void GameplayComposer::SetState(State state) {
    if (_state == state) return;
    _state = state;
    OnStateChanged.Invoke(state);
}

bool GameplayComposer::InTutorial() const {
    const GameSetting* settings = GameSetting::Instance();
    const std::int32_t tutorial = settings ? settings->tutorialDuration : GameSetting{}.tutorialDuration;
    return ThePlayerData().playerRecord.numberOfSongCompleted < tutorial;
}

void GameplayComposer::OnTouchBegin() {
    if (_pauseHeld) {
        // The countdown gives the player time to take their place again; a second touch meanwhile
        // changes nothing.
        PausePresenter* overlay = gamePresenter ? gamePresenter->pausePresenter.get() : nullptr;
        if (!overlay) {
            _pauseHeld = false;
            UnPauseIfNeeded();
        } else if (!overlay->countingDown()) {
            overlay->StartCountdown([self = engine::Ref<GameplayComposer>(this)] {
                if (!self) return;
                self->_pauseHeld = false;
                self->UnPauseIfNeeded();
            });
        }
        return;
    }
    UnPauseIfNeeded();
    PlayIfNeeded();
}

void GameplayComposer::OnTouchEnded() { PauseIfNeeded(); }

void GameplayComposer::PlayIfNeeded() {
    if (_state != State::Ready) return;
    SetState(State::Play);
    OnPlay.Invoke();
}

void GameplayComposer::PauseIfNeeded() {
    if (_state != State::Play || !InTutorial()) return;
    EnterPause();
}

void GameplayComposer::EnterPause() {
    SetState(State::Pause);
    if (_musicShouldBeStarted) musicSystem->PauseMusic();
    engine::Engine::current().time().timeScale = 0.0;
    OnPause.Invoke();
}

void GameplayComposer::HoldPause() {
    if (_state == State::Play) {
        _pauseHeld = true;
        EnterPause();
    } else if (_state == State::Pause) {
        _pauseHeld = true;  // a tutorial pause the window left: it too resumes through the countdown
    }
}

void GameplayComposer::OnPauseRequested() {
    if (_state == State::Play) HoldPause();
    else if (_pauseHeld) OnTouchBegin();
}

void GameplayComposer::OnApplicationPause(bool paused) {
    if (paused) HoldPause();
}

void GameplayComposer::UnPauseIfNeeded() {
    if (_state != State::Pause) return;
    SetState(State::Play);
    if (_musicShouldBeStarted) musicSystem->PlayMusic();  // goes on from where the pause held it
    engine::Engine::current().time().timeScale = 1.0;
    OnUnPause.Invoke();
}

void GameplayComposer::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& collider) {
    if (triggerType != TriggerType::BeginTrigger) return;
    // The marker stands at the start note's depth. The contact is reported at the physics step
    // that first reaches it, when the track may already have run a little past it, and the audio
    // counts from the start of the frame, which lies ahead of the step's time: the music starts at
    // the song time the track is at, so that every note reaches the runner within a step of its
    // time in the music. Music heard late is started that much ahead: what the player hears is
    // then where the track is.
    const engine::TimeState& clock = engine::Engine::current().time();
    const float past = -collider.transform().position().z / mapSetting->kLengthFactor;
    const auto frameAhead = static_cast<float>(clock.frameLeadOverStep());
    const NoteData& start = SongData::Instance()->notes[static_cast<std::size_t>(_startNoteIndex)];
    const float at = start.time + past + std::max(0.0f, frameAhead) + static_cast<float>(_audioOffset);
    if (at < 0.0f) {
        // Music heard early, at the very start of the song: it cannot start before its first
        // sample, so it waits for the step at which the track is that far into the song.
        _musicStartPending = true;
        return;
    }
    StartMusicAt(at);
}

void GameplayComposer::StartMusicAt(float time) {
    musicSystem->SetTime(time);
    musicSystem->PlayMusic();
    _musicShouldBeStarted = true;
}

void GameplayComposer::FixedUpdate() {
    if (_state != State::Play) return;
    const engine::TimeState& clock = engine::Engine::current().time();
    const double step = clock.fixedDeltaTime;
    if (_musicShouldBeStarted && musicSystem->IsPlaying()) {
        // The device's position counts from the start of the frame; this step's moment lies behind
        // it by the frame's lead over the physics clock (the music was started on the same terms),
        // and the player hears it the audio offset later.
        _trackClock.Step(step, musicSystem->GetPreciseTime() - clock.frameLeadOverStep() - _audioOffset);
    } else {
        _trackClock.Step(step);  // before the music starts, and after it ran out
    }
    if (_musicStartPending) {
        // The song time the music must be at, as the trigger works it out: the step's, heard
        // early by the offset, and the frame's lead.
        const double at = _trackClock.songTime() + _audioOffset + std::max(0.0, clock.frameLeadOverStep());
        if (at >= 0.0) {
            _musicStartPending = false;
            StartMusicAt(static_cast<float>(at));
        }
    }
    PlaceTrack();
}

void GameplayComposer::PlaceTrack() {
    engine::Transform& track = mapGenerator->transform();
    glm::vec3 at = track.position();
    const double length = mapGenerator->setting->kLengthFactor;
    at.z = static_cast<float>(_trackStartZ - length * (_trackClock.songTime() - _trackStartTime));
    track.setPosition(at);
}

void GameplayComposer::OnPlayerDeath(PlayerDeath::Type) {
    MemoryDictionaryStorage& scene = SceneStorage();
    const std::int32_t progress = musicSystem->CurrentMusicNoteIndex();
    scene.Save<std::int32_t>(kLastPlayedNoteIndexKey, progress);
    SetState(State::Dead);
    musicSystem->StopMusic();
    // "fail_count" counts the failures of this play before this one: the revives so far.
    LogEvent("song_fail", {{"item_id", SongId()},
                           {"item_name", SongTitle()},
                           {"item_notes_count", NoteCount()},
                           {"score", playerScoreSystem->Score()},
                           {"playtime", ElapsedPlayTime()},
                           {"fail_count", scene.Load<std::int32_t>(kReviveCountKey, 0)},
                           {"progress", progress}});
}

void GameplayComposer::Revive() {
    MemoryDictionaryStorage& scene = SceneStorage();
    const std::int32_t reviveCount = scene.Load<std::int32_t>(kReviveCountKey, 0) + 1;
    scene.Save<std::int32_t>(kReviveCountKey, reviveCount);
    LogEvent("song_revive", {{"item_id", SongId()},
                             {"item_name", SongTitle()},
                             {"revive_method", scene.Load<std::string>(kReviveMethod, std::string())},
                             {"revive_second", scene.Load<double>(kReviveSeconds, 0.0)},
                             {"revive_count", reviveCount},
                             {"item_notes_count", NoteCount()},
                             {"score", playerScoreSystem->Score()},
                             {"progress", musicSystem->CurrentMusicNoteIndex()},
                             {"playtime", ElapsedPlayTime()}});
    auto* reloader = GameplayReloader::Instance();
    if (!reloader) throw std::runtime_error("revive needs the gameplay reloader, and there is none");
    reloader->ReloadGameplay(gameObject());
}

void GameplayComposer::FastFoward() {
    if (inputNoteIndex) {
        const std::string& text = inputNoteIndex->text;
        std::int32_t index = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty() && index < NoteCount())
            SceneStorage().Save<std::int32_t>(kLastPlayedNoteIndexKey, index);
    }
    Revive();
}

void GameplayComposer::Restart() {
    MemoryDictionaryStorage& global = GlobalStorage();
    if (_state == State::Dead)
        global.Save<std::int32_t>(kRestartCountKey, SceneStorage().Load<std::int32_t>(kRestartCountKey, 0) + 1);
    else
        global.Remove(kRestartCountKey);
    const PlayerData& playerData = ThePlayerData();
    LogEvent("song_start", {{"song_id", SongId()},
                            {"song_title", SongTitle()},
                            {"unlock", std::string(ToString(_songPlayData->songContent->pricingModel))},
                            {"place", std::string("replay")},
                            {"player_song_completed_count", playerData.playerRecord.numberOfSongCompleted},
                            {"play_day", playerData.playerRecord.PlayerPlayDay()}});
    engine::Engine::current().scenes().ReloadActiveScene();
}

void GameplayComposer::StopOnEndOfSong() {
    const float delay =
        mapSetting->ChainLength(mapSetting->beforeWinAnimChainStart) + mapSetting->ChainLength(mapSetting->beforeWinAnimChainLoop);
    Development::Log(fmt::format("Stop Moving map after {0}", delay));
    StartCoroutine(StopAfter(delay));
    LogEvent("song_end", {{"item_id", SongId()}, {"item_name", SongTitle()}});
}

engine::Routine GameplayComposer::StopAfter(float delay) {
    engine::WaitForSeconds wait{delay};
    co_await wait;
    Development::Log("StopOnEndOfSong");
    // The count stops at the most a record may hold rather than wrapping.
    if (auto& completed = ThePlayerData().playerRecord.numberOfSongCompleted; completed < PlayerRecord::kMaxSongsCompleted)
        ++completed;
    SetState(State::EndSong);
    musicSystem->PauseMusic();
}

void GameplayComposer::OnGameEnded() { playerEntity()->gameObject().SetActive(false); }

void GameplayComposer::OnEndGameScreenShown() {
    const MemoryDictionaryStorage& scene = SceneStorage();
    const auto& current = ThePlayerData().currentSongPlayData;
    const auto& song = current ? current->songContent : _songPlayData->songContent;
    LogEvent("song_result", {{"item_id", song->songID},
                             {"item_name", song->title},
                             {"item_notes_count", NoteCount()},
                             {"score", playerScoreSystem->Score()},
                             {"progress", musicSystem->CurrentMusicNoteIndex()},
                             {"playtime", ElapsedPlayTime()},
                             {"revive_count", scene.Load<std::int32_t>(kReviveCountKey, 0)},
                             {"fail_restart_count", scene.Load<std::int32_t>(kRestartCountKey, 0)}});
}

void GameplayComposer::ActionBtnGoHome() {
    if (auto* loader = SimpleSceneLoader::Instance()) loader->LoadSceneAsync(SceneName::Home, true);
}

std::int64_t GameplayComposer::ElapsedPlayTime() const {
    return WallClockSeconds() - SceneStorage().Load<std::int64_t>(kFirstPlayTimeKey, 0);
}

std::int32_t GameplayComposer::NoteCount() const {
    auto* songData = SongData::Instance();
    return songData ? static_cast<std::int32_t>(songData->notes.size()) : 0;
}

std::int32_t GameplayComposer::SongId() const { return _songPlayData->songContent->songID; }

const std::string& GameplayComposer::SongTitle() const { return _songPlayData->songContent->title; }

}  // namespace rr
