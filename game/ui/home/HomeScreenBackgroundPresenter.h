#pragma once
// HomeScreenBackgroundPresenter: the living background behind the home screen's song list. The
// current song's decoration strip (the track builder in decoration-only, looping mode) drifts
// towards -z for ever, tiles that have passed the note catcher going back to their pools and new
// ones appended at the far end, while the song's music loops.
// Listens to: NoteCatcher::OnDecoratorLeaveCatcher (recycles the tile), from creation to destruction.
// Does not: build platforms or notes, keep time with the music, or rebuild the strip when the
// setting changes (UpdateMapSetting only swaps the music).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class AudioSource;
}

namespace rr {

struct MapSetting;
struct ThemeSetting;
class MapGenerator;
class NoteCatcher;

class HomeScreenBackgroundPresenter final : public engine::Component {
    RR_COMPONENT(HomeScreenBackgroundPresenter)
public:
    /// Track units per second the strip moves.
    float speed = 1.0f;
    /// The song in the background; empty: the player's current song, taken when created.
    std::shared_ptr<const MapSetting> mapSetting;
    /// Whose decoration tiles form the strip; a scene-held record that outlives the presenter.
    const ThemeSetting* themeSetting = nullptr;
    engine::Ref<MapGenerator> mapGenerator;
    engine::Ref<engine::AudioSource> audioCurrentSong;
    engine::Ref<NoteCatcher> noteCatcher;

    /// Plays `setting`'s music instead of the current one; the strip stays as it is.
    void UpdateMapSetting(std::shared_ptr<const MapSetting> setting);

protected:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayMusic();
};

}  // namespace rr
