/*
 * Each command looks up the helper singleton, starts one operation on it and returns a fixed text.
 * That text is the same when no helper exists or the show cannot start, so it does not tell
 * success from failure.
 */
#include "game/services/crosspromo/CrossPromotionCommands.h"

#include "engine/core/Log.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"

namespace rr::CrossPromotionCommands {
namespace {

// The label is moved into the callback because the callback can outlive the command. When a show
// cannot start, it runs with false before the command returns.
InHouseCrossPromotionHelper::ClosedCallback Outcome(std::string what) {
    return [what = std::move(what)](bool watched) {
        engine::Log::Info("GMTool: cross promotion " + what + (watched ? " watched" : " failed"));
    };
}

}  // namespace

std::string CproInit() {
    if (auto* helper = InHouseCrossPromotionHelper::Instance()) helper->Initialize();
    return "Call Cross Promotion initialized";
}

std::string CproFull() {
    if (auto* helper = InHouseCrossPromotionHelper::Instance()) helper->ShowIntertitialAds(Outcome("full"));
    return "Call Cross Promotion Full";
}

std::string CproReward() {
    if (auto* helper = InHouseCrossPromotionHelper::Instance()) helper->ShowRewardVideoAds(Outcome("reward"));
    return "Call Cross Promotion reward";
}

std::string CproBanner() {
    if (auto* helper = InHouseCrossPromotionHelper::Instance()) helper->ShowRewardBannerAds(Outcome("banner"));
    return "Call Cross Promotion Banner";
}

}  // namespace rr::CrossPromotionCommands
