/*
 * Fills the result screen from the game's single instances and wires its two buttons. Awake picks
 * the recommended song once, while OnEnable redraws the stars, scores and title and then raises
 * OnShown each time, so the figures follow the latest run but the suggestion stays.
 * ShowLevelComplete is a separate path that only plays the banner and passes the continuation on.
 * Scene references are tested before use, so a screen lacking some of them still shows the rest.
 */
#include "game/ui/gameplay/EndGamePresenter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerData.h"
#include "game/data/SongPlayData.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/services/AdsSystem.h"
#include "game/ui/gameplay/LevelCompleteBanner.h"
#include "game/ui/gameplay/NextSongRecommender.h"
#include "game/ui/home/HomeSongCellView.h"

#include <string>

namespace rr {

// The handlers capture `this`, so their connections are kept in members and cut in OnDestroy.
void EndGamePresenter::Awake() {
    if (btnPlayAgain) _playAgain = btnPlayAgain->onClick.AddListener([this] { ActionBtnPlayAgain(); });
    if (btnMainMenu) _goHome = btnMainMenu->onClick.AddListener([this] { ActionBtnGoHome(); });
    ChooseRecommendedSong();
}

void EndGamePresenter::OnEnable() {
    Refresh();
    OnShown.Invoke();
}

void EndGamePresenter::OnDestroy() {
    _playAgain.Disconnect();
    _goHome.Disconnect();
}

void EndGamePresenter::ChooseRecommendedSong() {
    const PlayerData* playerData = SingletonMono<PlayerData>::Instance();
    const GameSetting* settings = GameSetting::Instance();
    // Cleared first, so missing player data or settings count as having no recommendation and the
    // area is hidden below.
    _recommended = nullptr;
    if (playerData && settings) {
        const AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
        const auto& current = playerData->currentSongPlayData;
        NextSongRecommender::Inputs in;
        // The inputs point into the player data instead of copying it, so they are meant for this
        // one call. With no current song the ID passed is -1.
        in.songs = &playerData->listSongPlayData;
        in.record = &playerData->playerRecord;
        in.currentSongID = current && current->songContent ? current->songContent->songID : -1;
        in.rewardVideoReady = ads && ads->IsRewardAdsReady();
        _recommended = NextSongRecommender::Recommend(settings->nextSongStrategy, in);
    }
    // The cell has no look for a missing song, so without one the whole area goes.
    if (goTryNewSong) goTryNewSong->SetActive(_recommended != nullptr);
    if (tryNewSongCellView) {
        tryNewSongCellView->songPlayedData = _recommended;
        // With no song, hiding goTryNewSong already covers the cell; the cell is switched off by
        // itself only when that area is not assigned.
        if (_recommended) tryNewSongCellView->RefreshCellView();
        else if (!goTryNewSong) tryNewSongCellView->gameObject().SetActive(false);
    }
}

void EndGamePresenter::Refresh() {
    const PlayerScoreSystem* score = PlayerScoreSystem::Instance();
    const int stars = score ? score->Stars() : 0;
    // Star i is lit when i is below the count: with 2 stars, indices 0 and 1 are on and 2 is off.
    // An unassigned entry is skipped but still takes up its index.
    for (std::size_t i = 0; i < imgStars.size(); ++i)
        if (imgStars[i]) imgStars[i]->gameObject().SetActive(static_cast<int>(i) < stars);
    if (txtScore) txtScore->text = std::to_string(score ? score->Score() : 0);

    PlayerData* playerData = SingletonMono<PlayerData>::Instance();
    // The stars and the score are already drawn by now; without player data the title and best
    // score keep their previous text.
    if (!playerData) return;
    if (txtTitle && playerData->currentSongPlayData && playerData->currentSongPlayData->songContent)
        txtTitle->text = playerData->currentSongPlayData->songContent->title;
    if (txtBestScore) {
        const SongRecord* record = playerData->currentSongRecord();
        txtBestScore->text = kBestScorePrefix + std::to_string(record ? record->achievedScore : 0);
    }
}

void EndGamePresenter::ShowLevelComplete(std::function<void()> then) {
    if (levelCompleteBanner) {
        const PlayerScoreSystem* score = PlayerScoreSystem::Instance();
        levelCompleteBanner->Show(score ? score->Stars() : 0, std::move(then));
    } else if (then) {
        // Without a banner the continuation runs before this method returns, so callers must be
        // ready for it to happen inside their own call.
        then();
    }
}

void EndGamePresenter::ActionBtnGoHome() {
    if (SimpleSceneLoader* loader = SimpleSceneLoader::Instance()) loader->LoadSceneAsync(SceneName::Home, true);
}

void EndGamePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("btnPlayAgain", btnPlayAgain);
    v.Reference("btnMainMenu", btnMainMenu);
    v.Reference("txtTitle", txtTitle);
    v.Reference("txtScore", txtScore);
    v.Reference("txtBestScore", txtBestScore);
    v.Reference("imgStars", imgStars);
    v.Reference("tryNewSongCellView", tryNewSongCellView);
    v.Reference("goTryNewSong", goTryNewSong);
    v.Reference("levelCompleteBanner", levelCompleteBanner);
}

}  // namespace rr
