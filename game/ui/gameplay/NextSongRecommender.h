#pragma once
// NextSongRecommender: picks the song the result screen suggests after a level. It walks the
// strategy names of the game settings in order ("ads", "gem", "unfinish", "random") and stops at
// the first one that yields a song; an unknown name yields nothing.
// Does not: read any service itself (the caller hands in the songs, the record and whether a video
// is ready), show anything, or change the player's data.

#include <memory>
#include <string>
#include <vector>

namespace rr {

struct PlayerRecord;
struct SongPlayData;

class NextSongRecommender {
public:
    struct Inputs {
        const std::vector<std::shared_ptr<SongPlayData>>* songs = nullptr;  ///< in catalogue order
        const PlayerRecord* record = nullptr;
        int currentSongID = -1;        ///< the song just played
        bool rewardVideoReady = false;
    };

    /// The recommended song, or null when no strategy yields one.
    static std::shared_ptr<SongPlayData> Recommend(const std::vector<std::string>& strategies, const Inputs& in);
    /// One strategy's pick, or null.
    static std::shared_ptr<SongPlayData> Pick(const std::string& strategy, const Inputs& in);
};

}  // namespace rr
