/*
 * Takes a content from request to ownership. PurchaseContent refuses a one-time content already
 * owned, then settles the price by pricing model; the other outcomes meet in OnPurchaseCompleted,
 * which grants on success, logs the status and calls back. Free and gem purchases finish before
 * PurchaseContent returns, while a video leaves the flow waiting on the ad service. The class
 * keeps no record of purchases itself: ownership and gems live in the PlayerRecord inside
 * PlayerData, which must be loaded first.
 */
#include "game/data/PurchaseSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/NoticeService.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopContent.h"
#include "game/data/SongContent.h"
#include "game/services/AdsSystem.h"
#include "game/services/AnalyticService.h"

#include <utility>

namespace rr {
namespace {

// A reference, not a copy: changes made through it land in the record that PlayerData later writes
// back.
PlayerRecord& Record() { return SingletonMono<PlayerData>::Instance()->playerRecord; }

// Owned songs: those acquired in this run are SongContent; those read back from storage are plain
// contents, known by their "Song-" key.
int OwnedSongCount(const PlayerRecord& record) {
    // The two tests are joined by "or", so a song bought in this run that also has a "Song-" key
    // counts once. A null content fails the cast and is judged by its key alone.
    int n = 0;
    for (const auto& [id, content] : record.purchasedContents)
        if (dynamic_cast<const SongContent*>(content.get()) || id.starts_with("Song-")) ++n;
    return n;
}

}  // namespace

bool PurchaseSystem::HasPurchased(const AContent& content) const {
    // Looks up the ID and not the object, so it also holds for contents restored from storage as
    // plain AContent.
    return Record().purchasedContents.count(content.GetContentID()) != 0;
}

void PurchaseSystem::PurchaseContent(std::shared_ptr<const AContent> content, PurchaseCallback onCompleted) {
    // `content` is dereferenced at once and must not be null. A content that is not one-time skips
    // the check and can be bought repeatedly.
    if (content->isOneTimeBuy && HasPurchased(*content)) {
        if (onCompleted) onCompleted(PurchaseStatus::FailAlreadyPurchased, std::nullopt);
        engine::Log::Info(std::string(StatusName(PurchaseStatus::FailAlreadyPurchased)));
        return;
    }
    switch (content->pricingModel) {
        case AContent::PricingModel::Free:
            OnPurchaseCompleted(content, PurchaseStatus::Success, onCompleted);
            return;
        case AContent::PricingModel::WatchAdToUnlock: {
            // The flow stays open until the ad service reports back; it holds the content and the
            // callback until then, and ends quietly if this service is gone by that time.
            engine::Ref<PurchaseSystem> self(this);
            // `onCompleted` is moved into the handler and must not be used in this method
            // afterwards; the return below sees to that.
            SingletonMono<AdsSystem>::Instance()->DoWatchRewardAds(
                RewardType::Custom, [self, content, onCompleted = std::move(onCompleted)](bool completed) {
                    if (!self) return;
                    self->OnPurchaseCompleted(
                        content, completed ? PurchaseStatus::Success : PurchaseStatus::FailNotHaveAnyAdsToWatch,
                        onCompleted);
                });
            return;
        }
        case AContent::PricingModel::SpendGemToUnlock:
            // ConsumeGem both checks and takes the price, so the content is granted only after the
            // gems are gone.
            if (Record().ConsumeGem(content->price, content->className(), content->GetContentID())) {
                OnPurchaseCompleted(content, PurchaseStatus::Success, onCompleted);
            } else {
                NoticeService::Show(kNotEnoughGemsMessage);
                OnPurchaseCompleted(content, PurchaseStatus::FailNotEnoughGem, onCompleted);
            }
            return;
    }
    // Each case above returns, so only a pricing model outside the three arrives here; nothing has
    // been charged or granted.
    OnPurchaseCompleted(content, PurchaseStatus::FailUnknown, onCompleted);
}

void PurchaseSystem::OnPurchaseCompleted(const std::shared_ptr<const AContent>& content, PurchaseStatus status,
                                         const PurchaseCallback& onCompleted) {
    if (status == PurchaseStatus::Success) {
        PlayerRecord& record = Record();
        const std::string contentID = content->GetContentID();
        // Comes before the announcement and the song count, as both rely on the record being up to
        // date. Contents that are not one-time leave no entry, so HasPurchased does not learn of
        // them.
        if (content->isOneTimeBuy) record.purchasedContents[contentID] = content;
        // A gem pack pays out its gems (the player paid with a video or gems for them), before it
        // is announced, so that whoever shows the balance sees the new one.
        if (const auto* pack = dynamic_cast<const ShopContent*>(content.get());
            pack && pack->contentType == ShopContent::ContentType::GemPack && pack->gemCount > 0)
            record.AddGem(static_cast<float>(pack->gemCount), "shop_" + contentID);
        // Listeners run after ownership and gems are settled, but before the buyer's own callback
        // at the end.
        OnContentPurchased.Invoke(*content);
        if (const auto* song = dynamic_cast<const SongContent*>(content.get())) {
            AnalyticService& analytics = *SingletonMono<AnalyticService>::Instance();
            analytics.LogEvent("unlock_song", AnalyticParams{{"item_id", contentID}, {"item_name", song->title}},
                               ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
            // The number in the event name includes a one-time song just recorded: with two songs
            // owned, buying a third logs "unlock_song_3".
            analytics.LogEvent("unlock_song_" + std::to_string(OwnedSongCount(record)), std::nullopt,
                               ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
        }
    }
    engine::Log::Info(std::string(StatusName(status)));
    // Reached on failure as well, so a caller waiting for the outcome is answered either way.
    if (onCompleted) onCompleted(status, std::nullopt);
}

std::string_view PurchaseSystem::StatusName(PurchaseStatus status) {
    switch (status) {
        case PurchaseStatus::Success: return "Success";
        case PurchaseStatus::FailAlreadyPurchased: return "FailAlreadyPurchased";
        case PurchaseStatus::FailNotEnoughGem: return "FailNotEnoughGem";
        case PurchaseStatus::FailNotHaveAnyAdsToWatch: return "FailNotHaveAnyAdsToWatch";
        case PurchaseStatus::FailUnknown: return "FailUnknown";
    }
    // Reached only by a number that is no enumerator, such as 4, which the enum leaves out.
    return "";
}

}  // namespace rr
