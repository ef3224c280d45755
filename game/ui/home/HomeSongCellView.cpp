/*
 * Draws one song cell from the player's record and turns a tap into a purchase request. The
 * refresh hides the variable parts first, then shows those that fit: head, tail and stars for a
 * playable song, or the unlock hint for a locked one. A tap passes the song to PurchaseSystem, and
 * the answer arrives in a callback that makes the song current, logs the start and loads the
 * gameplay scene. The callback works without the cell, which may have been reused by then.
 */
#include "game/ui/home/HomeSongCellView.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/SongPlayData.h"
#include "game/services/AnalyticService.h"

#include <charconv>

namespace rr {
namespace {

constexpr ANALYTIC_MODULE kModule = ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER;

template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
    // Parts not wired in the scene are skipped, so a cell layout may leave some out.
    if (part) part->gameObject().SetActive(shown);
}

// Overload resolution prefers this to the template for a Ref<GameObject>, which is switched
// directly instead of through an owning component.
void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

void LogEvent(std::string_view name, AnalyticParams params) {
    if (auto* analytics = AnalyticService::Instance()) analytics->LogEvent(name, std::move(params), kModule);
}

// What the tap does once the purchase flow has answered. It holds the song, not the cell: the
// video's answer comes later, when the cell may show another song or be gone.
void OnPurchaseAnswered(const std::shared_ptr<SongPlayData>& song, const std::string& place,
                        PurchaseSystem::PurchaseStatus status) {
    using Status = PurchaseSystem::PurchaseStatus;
    // The reference stays valid for the whole function because the caller's shared pointer keeps
    // the song alive.
    const SongContent& content = *song->songContent;
    const std::string statusName(PurchaseSystem::StatusName(status));
    engine::Log::Info("On Buy Song Result: " + statusName + " " + ToString(content.pricingModel) + " " +
                      (content.isOneTimeBuy ? "True" : "False"));
    // An answer that the song is already bought counts as success, so a tap on an owned song
    // starts it as well.
    if (status == Status::Success || status == Status::FailAlreadyPurchased) {
        PlayerData* playerData = SingletonMono<PlayerData>::Instance();
        // Set before the scene load is requested, so the chosen song is already current when
        // loading begins.
        playerData->currentSongPlayData = song;
        const PlayerRecord& record = playerData->playerRecord;
        LogEvent("song_start", {{"song_id", content.songID},
                                {"song_title", content.title},
                                {"unlock", std::string(ToString(content.pricingModel))},
                                {"place", place},
                                {"player_song_completed_count", record.numberOfSongCompleted},
                                {"play_day", record.PlayerPlayDay()}});
        if (SimpleSceneLoader* loader = SimpleSceneLoader::Instance()) loader->LoadSceneAsync(SceneName::Gameplay, true);
    } else {
        // Too few gems has shown its notice already; a video not watched leaves the song locked.
        engine::Log::Warning("TODO: Handle buy song failed " + statusName);
    }
    // Logged for successes and failures alike, with the status telling them apart; song_start
    // above is sent only when the song is going to be played.
    LogEvent("select_song", {{"song_title", content.title}, {"song_id", content.songID}, {"status", statusName}});
}

}  // namespace

std::string HomeSongCellView::PriceText(float price) {
    char buffer[32];
    // std::to_chars ignores the locale and writes no padding: 100.0f becomes "100" and 0.5f
    // becomes "0.5". If the conversion fails, the result is an empty string.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, price);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

void HomeSongCellView::Fields(engine::FieldVisitor& v) {
    v.Reference("imgHeadPlaying", imgHeadPlaying);
    v.Reference("imgHeadNormal", imgHeadNormal);
    v.Reference("txtTitle", txtTitle);
    v.Reference("txtSubtitle", txtSubtitle);
    v.Reference("goStars", goStars);
    v.Reference("imgActiveStars", imgActiveStars);
    v.Reference("imgTailPlayableCurrentSong", imgTailPlayableCurrentSong);
    v.Reference("imgTailPlayable", imgTailPlayable);
    v.Reference("imgTailWatchAdsToUnlock", imgTailWatchAdsToUnlock);
    v.Reference("imgTailSpendGemToUnlock", imgTailSpendGemToUnlock);
    v.Reference("txtPrice", txtPrice);
    v.Reference("btnCell", btnCell);
    v.Value("place", place);
}

void HomeSongCellView::Awake() {
    // The listener reads place at the time of the tap, so a value assigned after Awake still
    // counts. It captures this, which is why OnDestroy disconnects it.
    if (btnCell) _click = btnCell->onClick.AddListener([this] { ActionOnCellClicked(place); });
}

void HomeSongCellView::OnDestroy() { _click.Disconnect(); }

void HomeSongCellView::RefreshCellView() {
    // Without a song the cell is left as it stands; nothing is hidden or cleared.
    if (!songPlayedData || !songPlayedData->songContent) return;
    const SongContent& song = *songPlayedData->songContent;
    const PlayerData* playerData = SingletonMono<PlayerData>::Instance();
    if (txtTitle) txtTitle->text = song.title;

    std::int32_t stars = 0;
    if (playerData) {
        // find is used so that a song never played counts as zero stars and no record is added for
        // it.
        const auto found = playerData->playerRecord.songRecords.find(song.songID);
        if (found != playerData->playerRecord.songRecords.end()) stars = found->second.achievedStars;
    }
    // With 2 stars, images 0 and 1 are shown and the rest are hidden. Stars beyond the number of
    // images have no effect.
    for (std::size_t i = 0; i < imgActiveStars.size(); ++i) Show(imgActiveStars[i], static_cast<std::int32_t>(i) < stars);

    // All variants are hidden before any is shown, because the branches below only switch parts
    // on. A new head or tail image has to join this list, or a recycled cell could keep showing
    // it.
    for (const auto* image : {&imgHeadPlaying, &imgHeadNormal, &imgTailPlayableCurrentSong, &imgTailPlayable,
                              &imgTailWatchAdsToUnlock, &imgTailSpendGemToUnlock})
        Show(*image, false);
    Show(txtSubtitle, false);
    Show(txtPrice, false);
    Show(goStars, false);

    using Pricing = AContent::PricingModel;
    // Ownership is looked up by content ID, whereas the star record above is keyed by songID.
    const bool owned = playerData && playerData->playerRecord.purchasedContents.contains(song.GetContentID());
    if (song.pricingModel == Pricing::Free || owned) {
        // Compared by songID rather than by pointer, so two SongPlayData objects for the same song
        // both count as current.
        const bool current = playerData && playerData->currentSongPlayData && playerData->currentSongPlayData->songContent &&
                             playerData->currentSongPlayData->songContent->songID == song.songID;
        Show(current ? imgHeadPlaying : imgHeadNormal, true);
        Show(current ? imgTailPlayableCurrentSong : imgTailPlayable, true);
        Show(goStars, true);
        return;
    }
    // From here on the song is locked. It gets the normal head and no stars, and a pricing model
    // matching neither branch below shows no tail or hint.
    Show(imgHeadNormal, true);
    if (song.pricingModel == Pricing::SpendGemToUnlock) {
        Show(imgTailSpendGemToUnlock, true);
        Show(txtSubtitle, true);
        if (txtSubtitle) txtSubtitle->text = kUnlockWithGemsText;
        Show(txtPrice, true);
        if (txtPrice) txtPrice->text = PriceText(song.price);
    } else if (song.pricingModel == Pricing::WatchAdToUnlock) {
        Show(imgTailWatchAdsToUnlock, true);
        Show(txtSubtitle, true);
        if (txtSubtitle) txtSubtitle->text = kUnlockWithVideoText;
    }
}

void HomeSongCellView::ActionOnCellClicked(const std::string& clickedPlace) {
    PurchaseSystem* purchases = SingletonMono<PurchaseSystem>::Instance();
    if (!songPlayedData || !songPlayedData->songContent || !purchases) return;
    // Copied before the request, so the callback keeps the song that was tapped even if
    // songPlayedData is replaced in the meantime.
    std::shared_ptr<SongPlayData> song = songPlayedData;
    purchases->PurchaseContent(song->songContent,
                               [song, clickedPlace](PurchaseSystem::PurchaseStatus status, const std::optional<std::string>&) {
                                   OnPurchaseAnswered(song, clickedPlace, status);
                               });
}

}  // namespace rr
