#pragma once
// The developer console's cross-promotion commands as plain calls: each acts on the single
// InHouseCrossPromotionHelper and returns the text the console prints; the outcome of a show is
// written to the log when the plugin reports it.
// Does not: parse command lines or register with the console (the console does).

#include <string>

namespace rr::CrossPromotionCommands {

/// Initialize(): "Call Cross Promotion initialized".
std::string CproInit();
/// ShowIntertitialAds: "Call Cross Promotion Full".
std::string CproFull();
/// ShowRewardVideoAds: "Call Cross Promotion reward".
std::string CproReward();
/// ShowRewardBannerAds: "Call Cross Promotion Banner".
std::string CproBanner();

}  // namespace rr::CrossPromotionCommands
