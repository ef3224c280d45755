#pragma once
// HomeSongCellView: one song of the home list (and the header's current-song cell, and the result
// screen's recommended song): its title, its stars when it is playable, and when it is locked how
// it unlocks (a video, or a gem price). A tap acquires the song if needed, makes it the current
// song and starts the level behind the cover.
// Every refresh draws the whole cell, so a recycled view keeps nothing of the song it showed.
// Does not: own the song data, or rebuild the list after a purchase (the scene changes at once).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace rr {

struct SongPlayData;

class HomeSongCellView final : public engine::Component {
    RR_COMPONENT(HomeSongCellView)
public:
    /// The song shown; set by whoever places the cell.
    std::shared_ptr<SongPlayData> songPlayedData;

    engine::Ref<engine::Image> imgHeadPlaying;
    engine::Ref<engine::Image> imgHeadNormal;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtSubtitle;
    engine::Ref<engine::GameObject> goStars;
    std::vector<engine::Ref<engine::Image>> imgActiveStars;
    engine::Ref<engine::Image> imgTailPlayableCurrentSong;
    engine::Ref<engine::Image> imgTailPlayable;
    engine::Ref<engine::Image> imgTailWatchAdsToUnlock;
    engine::Ref<engine::Image> imgTailSpendGemToUnlock;
    engine::Ref<engine::Text> txtPrice;

    /// The cell's button and the place its taps report ("list", "header", ...); scene data.
    engine::Ref<engine::Button> btnCell;
    std::string place;

    static constexpr const char* kUnlockWithGemsText = "Unlock with diamond to play";
    static constexpr const char* kUnlockWithVideoText = "Watch video to play";

    /// Draws the cell for songPlayedData (nothing without one).
    void RefreshCellView();
    /// The tap: acquire the song if needed, make it current and start the level.
    void ActionOnCellClicked(const std::string& clickedPlace);

    /// The price as the cell shows it: the shortest text that reads back as the same number.
    static std::string PriceText(float price);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _click;
};

}  // namespace rr
