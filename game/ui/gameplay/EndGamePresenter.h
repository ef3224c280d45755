#pragma once
// EndGamePresenter: the result screen that closes a level. Each time it shows it draws the song's
// title, the run's stars and score and the song's best score ("BEST: " and the record, which already
// holds this run when it was better); once per screen it picks a recommended next song
// (NextSongRecommender, by the game settings' strategies) and shows it in a song cell, whose tap
// acquires and starts it; with no song to recommend the recommendation area is hidden. Its two
// buttons play the level again (OnPlayerRestart, the composer restarts) or go home behind the cover.
// It also owns the short "Level complete" banner a won level shows before the reward wheel.
// Does not: decide when it shows (GameUIPresenter does), or write any score or record.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace rr {

class HomeSongCellView;
class LevelCompleteBanner;
struct SongPlayData;

class EndGamePresenter final : public engine::Component {
    RR_COMPONENT(EndGamePresenter)
public:
    // Scene data.
    engine::Ref<engine::Button> btnPlayAgain;
    engine::Ref<engine::Button> btnMainMenu;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Text> txtBestScore;
    std::vector<engine::Ref<engine::Image>> imgStars;  ///< the filled stars, in order
    engine::Ref<HomeSongCellView> tryNewSongCellView;
    engine::Ref<engine::GameObject> goTryNewSong;  ///< the recommendation area (label and cell)
    engine::Ref<LevelCompleteBanner> levelCompleteBanner;

    static constexpr const char* kBestScorePrefix = "BEST: ";

    engine::Event<> OnPlayerRestart;
    /// Raised each time the screen is shown (the scene binds the result event to it).
    engine::Event<> OnShown;

    void ActionBtnPlayAgain() { OnPlayerRestart.Invoke(); }
    /// Loads the home scene behind the cover.
    void ActionBtnGoHome();

    /// A won level: shows the banner with the run's stars, then calls `then` (at once without a banner).
    void ShowLevelComplete(std::function<void()> then);

    /// The song recommended, once the screen has been shown; null when none.
    const std::shared_ptr<SongPlayData>& recommendedSong() const { return _recommended; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void ChooseRecommendedSong();
    void Refresh();

    OwnedConnection _playAgain;
    OwnedConnection _goHome;
    std::shared_ptr<SongPlayData> _recommended;
};

}  // namespace rr
