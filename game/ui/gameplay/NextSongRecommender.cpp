/*
 * Chooses a song by trying strategy names in the order given. Recommend hands a name to Pick and
 * returns at the first song found. Pick turns the name into a test that First applies to the list
 * from front to back, with Owned and StarsOf reading the player's record. Nothing is kept between
 * calls, so the result follows from the inputs, apart from the random element drawn as a last
 * resort.
 */
#include "game/ui/gameplay/NextSongRecommender.h"

#include "engine/core/Log.h"
#include "game/core/OpUtils.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SongPlayData.h"
#include "game/ui/home/HomeSongCellView.h"

#include <functional>

namespace rr {
namespace {

using SongPtr = std::shared_ptr<SongPlayData>;
using Pricing = AContent::PricingModel;

bool Owned(const PlayerRecord& record, const SongContent& song) {
    return record.purchasedContents.contains(song.GetContentID());
}

// A song without a record counts as 0 stars, just like one whose record holds 0, so "unfinish"
// accepts both.
int StarsOf(const PlayerRecord& record, int songID) {
    const auto found = record.songRecords.find(songID);
    return found == record.songRecords.end() ? 0 : found->second.achievedStars;
}

// List order decides between several fitting songs. Null entries and entries without content are
// passed over before `fits` runs, so the tests can take a plain reference.
SongPtr First(const std::vector<SongPtr>& songs, const std::function<bool(const SongContent&)>& fits) {
    for (const SongPtr& song : songs)
        if (song && song->songContent && fits(*song->songContent)) return song;
    return nullptr;
}

}  // namespace

SongPtr NextSongRecommender::Pick(const std::string& strategy, const Inputs& in) {
    if (!in.songs || !in.record || in.songs->empty()) return nullptr;
    const std::vector<SongPtr>& songs = *in.songs;
    const PlayerRecord& record = *in.record;

    if (strategy == "ads") {
        if (!in.rewardVideoReady) return nullptr;
        engine::Log::Info("Recommend Song: Video Ads Ready --> recommend ads song");
        return First(songs, [&](const SongContent& s) { return !Owned(record, s) && s.pricingModel == Pricing::WatchAdToUnlock; });
    }
    // The gems held now must cover the price: with 100 gems a song priced 100 fits and one priced
    // 101 does not.
    if (strategy == "gem") {
        SongPtr song = First(songs, [&](const SongContent& s) {
            return !Owned(record, s) && s.pricingModel == Pricing::SpendGemToUnlock &&
                   s.price <= static_cast<float>(record.gemCount);
        });
        if (song)
            engine::Log::Info("Recommend Song: Player has enough gem " + std::to_string(record.gemCount) + " to afford " +
                              song->songContent->title + " - " + HomeSongCellView::PriceText(song->songContent->price));
        return song;
    }
    if (strategy == "unfinish") {
        SongPtr song = First(songs, [&](const SongContent& s) {
            return s.songID != in.currentSongID && StarsOf(record, s.songID) == 0 && Owned(record, s);
        });
        if (song) engine::Log::Info("Recommend Song: found a non-completed song --> recommend it");
        return song;
    }
    if (strategy == "random") {
        engine::Log::Info(
            "Recommend Song: No Ads and not enough gem and all current songs have been played --> Recommend random song");
        // A song the player owns and did not just play can be started at once, so it is the one
        // recommended; only when there is none does the pick fall to any song of the list (which may
        // be the one just played, or a locked one the cell offers to unlock).
        if (SongPtr owned = First(songs, [&](const SongContent& s) { return s.songID != in.currentSongID && Owned(record, s); })) {
            engine::Log::Info("Recommend Song: found a random-purchased song --> recommend it");
            return owned;
        }
        return OpUtils::GetRandomElement(songs);
    }
    return nullptr;
}

// A null from Pick means "try the next name". With "ads" before "gem" and no video ready, "ads"
// gives null at once and "gem" gets its turn.
SongPtr NextSongRecommender::Recommend(const std::vector<std::string>& strategies, const Inputs& in) {
    for (const std::string& strategy : strategies)
        if (SongPtr song = Pick(strategy, in)) return song;
    return nullptr;
}

}  // namespace rr
