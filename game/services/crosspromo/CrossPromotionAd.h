#pragma once
// CrossPromotionAd: one promotion the plugin asks the game to draw ("ShowPromotion", JSON):
// which slot, the promoted game's title, picture URL and link, and for a rewarded one the seconds
// before it may be closed.
// Does not: draw (CrossPromotionPresenter) or fetch the picture.

#include <optional>
#include <string>
#include <string_view>

namespace rr {

struct CrossPromotionAd {
    enum class Kind { Full, Reward, Banner };

    Kind kind = Kind::Full;
    std::string title;
    std::string picture;
    std::string link;
    int countdown = 0;

    /// The ad of a plugin message; nothing, with `error` set, for a message that is not one.
    static std::optional<CrossPromotionAd> Parse(std::string_view message, std::string* error = nullptr);
    /// "full", "reward" or "banner": how the plugin names the slot.
    static const char* KindText(Kind kind);
};

}  // namespace rr
