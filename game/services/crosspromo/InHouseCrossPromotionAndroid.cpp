/*
 * Translates the channel's operations into static calls on the plugin class, which is looked up
 * once at construction. The helper first passes the parameter text through ActiveOstrel, then runs
 * Initialize, and the show calls follow. What the plugin reports back does not come through here.
 */
#include "game/services/crosspromo/InHouseCrossPromotionAndroid.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"

#include <exception>
#include <string>

namespace rr {

// The class pointer is not owned, so the bridge must outlive this object; a null pointer marks the
// channel as unavailable and turns its calls into no-ops.
InHouseCrossPromotionAndroid::InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& helper,
                                                           engine::NativeBridge& bridge)
    : javaClass(bridge.FindClass(PackageClassName, LibraryFile)), helper_(helper) {}

void InHouseCrossPromotionAndroid::Call(std::string_view method, std::string_view argument) const {
    if (javaClass) javaClass->CallStatic(method, argument);
}

// Bypasses Call because this plugin method returns an int, which is dropped here; the class check
// is therefore repeated.
void InHouseCrossPromotionAndroid::ActiveOstrel(const std::string& parmas) {
    // The parameter text carries the secret key: it goes to the plugin, never to the log.
    engine::Log::Info("[CrossPromotion: ] active ostrel  ");
    if (javaClass) javaClass->CallStaticInt("ActiveOstrel", parmas);
}

engine::Routine InHouseCrossPromotionAndroid::Initialize() {
    engine::Log::Info("[CrossPromotion: ] Init 0 ");
    initialized = false;
    try {
        engine::Log::Info("[CrossPromotion: ] Init ");
        // The id is handed over before the ads are started with the key. Both getters return
        // temporary strings, which live until their call ends, long enough for the view passed on.
        Call("SetAdsId", helper_.GetAdsId());
        Call("InitialAds", helper_.GetSecretKey());
    } catch (const std::exception&) {
        // A plugin call that fails leaves the channel as it is.
    }
    OnEnabled();
    // Set before the wait and also after a caught failure, so readiness means that the start
    // sequence has run, not that a promotion is loaded.
    initialized = true;
    co_await engine::WaitForSecondsRealtime{1.0f};
}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
    engine::Log::Info("[CrossPromotion: ] show intertitial ads ");
    Call("ShowIntertitialAds");
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
    engine::Log::Info("[CrossPromotion: ] show reward video ads ");
    Call("ShowRewardAds");
}

void InHouseCrossPromotionAndroid::ShowBanner() {
    engine::Log::Info("[CrossPromotion: ] show banner ads ");
    Call("ShowBannerAds");
}

void InHouseCrossPromotionAndroid::SetCurrentBundleId(std::string_view packageIdentifier) {
    // The package name alone gets a closing ";": "com.a.b" is sent as "com.a.b;", while the name
    // and version below go out unchanged.
    Call("SetCurrentBundleId", std::string(packageIdentifier) + ";");
}
void InHouseCrossPromotionAndroid::SetCurrentAppName(std::string_view productName) { Call("SetCurrentAppName", productName); }
void InHouseCrossPromotionAndroid::SetCurrentVersion(std::string_view version) { Call("SetCurrentVersion", version); }
void InHouseCrossPromotionAndroid::CloseAds(std::string_view kind) { Call("CloseAds", kind); }
void InHouseCrossPromotionAndroid::ClickAds(std::string_view kind) { Call("ClickAds", kind); }

}  // namespace rr
