#pragma once
// GameplayComposer: the spine of one level. When the gameplay object is created it takes the song
// chosen for this play, hands its tuning record to every gameplay component, loads the notes, places
// the track and the runner at the start note and sets the music there; then it runs the level's
// state machine (Ready, Play, Pause, Dead, EndSong) from touches, triggers, the death and the end of
// the song, slides the track toward the runner on every physics step while playing (placed from a
// track clock in double that follows the music as the device plays it, see TrackClock), keeps the
// level's counters in the scene storage and reports the level's analytics events.
// The audio offset (the player's, from calibration) says how long after the device plays a sound
// the player hears it: the track follows the music as heard, music clock minus the offset.
// Revive rebuilds the gameplay object (through GameplayReloader) at the note of the death; restart
// reloads the scene.
// Does not: decide jumps, deaths or scores (the runner's components do), or draw anything.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/player/PlayerDeath.h"
#include "game/player/TriggerType.h"
#include "game/gameplay/TrackClock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class BoxCollider;
class Camera;
class Text;
}  // namespace engine

namespace rr {

class CameraFollow;
class GameUIPresenter;
class MapGenerator;
class MusicSystem;
class PlayerEntity;
class PlayerScoreSystem;
struct MapSetting;
struct NoteData;
struct SongPlayData;
struct ThemeSetting;

class GameplayComposer final : public engine::Component {
    RR_COMPONENT(GameplayComposer)
public:
    enum class State : std::int32_t { Ready = 0, Play = 1, Pause = 2, Dead = 3, EndSong = 4 };

    GameplayComposer() = default;
    /// Copies the scene references (remapped into a copied tree); the level's state starts afresh.
    GameplayComposer(const GameplayComposer& other);

    // ---- scene data ----
    /// The song's tuning record, shared with the song's play data and every gameplay component; set
    /// at composition. Its star positions' note indices are worked out on it once for the run.
    std::shared_ptr<const MapSetting> mapSetting;
    const ThemeSetting* themeSetting = nullptr;
    engine::Camera* mainCamera = nullptr;
    MapGenerator* mapGenerator = nullptr;
    MusicSystem* musicSystem = nullptr;
    GameUIPresenter* gamePresenter = nullptr;
    PlayerScoreSystem* playerScoreSystem = nullptr;
    /// Developer field of the gameplay screen: shows the start note; FastFoward reads its text.
    engine::Text* inputNoteIndex = nullptr;
    /// The camera that follows the runner sideways; it is told the runner once the runner exists.
    CameraFollow* cameraFollow = nullptr;

    // ---- events (listeners run in the order they were added) ----
    engine::Event<> OnPlay;
    engine::Event<> OnPause;
    engine::Event<> OnUnPause;

    static constexpr const char* kLastPlayedNoteIndexKey = "LastPlayedNoteIndex";
    static constexpr const char* kFirstPlayTimeKey = "FirstPlayTimeKey";
    static constexpr const char* kReviveCountKey = "GameplayComposer/ReviveCount";
    static constexpr const char* kRestartCountKey = "GameplayComposer/RestartCount";
    static constexpr const char* kPlayCount = "kPlayCount";
    static constexpr const char* kReviveMethod = "kReviveMethod";
    static constexpr const char* kReviveSeconds = "kReviveSeconds";

    /// The runner; made from the current character's template on first use, under this object.
    PlayerEntity* playerEntity();
    /// The runner if it was made, without making it.
    PlayerEntity* existingPlayerEntity() const { return _playerEntity; }

    State state() const { return _state; }
    bool musicShouldBeStarted() const { return _musicShouldBeStarted; }
    /// The note the level was built from (after moving back to the start of a linked chain).
    std::int32_t startNoteIndex() const { return _startNoteIndex; }
    /// True once the composition ran to its end (a song without notes, say, stops it with an error).
    bool composed() const { return _composed; }
    /// Where the track is in the song, seconds of music, and how fast it follows the music.
    const TrackClock& trackClock() const { return _trackClock; }
    /// Seconds the player hears the music after the device reports it played (> 0: heard late);
    /// the track's song time is the music clock minus this. 0 by default; kept by a revive's copy.
    /// Changed while the music plays, the track leans to the new time at its bounded rate.
    void SetAudioOffset(double seconds) { _audioOffset = seconds; }
    double audioOffset() const { return _audioOffset; }
    /// Raised on every change of state with the new state (for tools and the autopilot).
    engine::Event<State> OnStateChanged;

    // ---- operations ----
    void GenerateWorld();
    void OnTouchBegin();
    void OnTouchEnded();
    void PlayIfNeeded();
    void PauseIfNeeded();
    void UnPauseIfNeeded();
    /// Pauses play whatever the tutorial says (the window went away, or the player asked): the
    /// music, the track and the clock hold still. A touch then does not resume at once: it starts
    /// the pause overlay's countdown, whose end resumes play.
    void HoldPause();
    /// The player's pause key (Escape, a pad's Start): pauses play as HoldPause does, and on a held
    /// pause resumes through the countdown as a touch would.
    void OnPauseRequested();
    /// True while a held pause waits for its touch or counts down.
    bool pauseHeld() const { return _pauseHeld; }
    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& collider);
    void OnPlayerDeath(PlayerDeath::Type type);
    void Revive();
    void FastFoward();
    void Restart();
    void StopOnEndOfSong();
    void OnGameEnded();
    void OnEndGameScreenShown();
    void ActionBtnGoHome();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    /// The window was hidden, minimised or lost the focus: a level in play holds its pause.
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Compose();
    void SetState(State state);
    void EnterPause();
    bool InTutorial() const;
    engine::Routine StopAfter(float delay);
    std::int64_t ElapsedPlayTime() const;
    std::int32_t NoteCount() const;
    std::int32_t SongId() const;
    const std::string& SongTitle() const;

    void PlaceTrack();
    void StartMusicAt(float time);

    std::shared_ptr<SongPlayData> _songPlayData;
    TrackClock _trackClock;
    double _trackStartZ = 0.0;       // the track's depth when the clock read _trackStartTime
    double _trackStartTime = 0.0;
    double _audioOffset = 0.0;       // seconds, see SetAudioOffset
    PlayerEntity* _playerEntity = nullptr;
    std::int32_t _playedNoteIndex = -1;
    std::int32_t _startNoteIndex = 0;
    State _state = State::Ready;
    bool _musicShouldBeStarted = false;
    bool _musicStartPending = false;  // a negative offset before the song's start: see FixedUpdate
    bool _composed = false;
    bool _pauseHeld = false;  // resumed by the overlay's countdown, not by a touch
};

/// "Ready", "Play", "Pause", "Dead", "EndSong".
const char* ToString(GameplayComposer::State state);

}  // namespace rr
