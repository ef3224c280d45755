#pragma once
// InHouseCrossPromotionAndroid: the cross-promotion channel that talks to the native plugin class
// "com.veltrano.inhouseads2.InHouseAdsPlugin" through the engine's native bridge. Every call is a
// static method with one text; when the plugin library is missing, the channel is unavailable
// and its calls do nothing (the bridge says so once).
// Its events are never raised by the plugin (its reports reach the helper's LogEvent).
// Does not: keep the advertising id or the keys (it asks the helper at start).

#include "game/services/crosspromo/InHouseCrossPromotionProvider.h"

#include <string_view>

namespace engine {
class NativeBridge;
class NativeClass;
}  // namespace engine

namespace rr {

class InHouseCrossPromotionHelper;

class InHouseCrossPromotionAndroid final : public InHouseCrossPromotionProvider {
public:
    static constexpr const char* NAME = "CrossPromotion";
    static constexpr const char* PackageClassName = "com.veltrano.inhouseads2.InHouseAdsPlugin";
    /// The stand-in plugin's library, in the plugins folder.
    static constexpr const char* LibraryFile = "librr_crosspromo.so";

    InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& helper, engine::NativeBridge& bridge);

    std::string Name() const override { return NAME; }
    void ActiveOstrel(const std::string& parmas) override;
    engine::Routine Initialize() override;
    void OnApplicationPaused(bool) override {}
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowBanner() override;
    bool IsInterstitialReady() const override { return initialized; }
    bool IsRewardVideoReady() const override { return initialized; }

    void SetCurrentBundleId(std::string_view packageIdentifier);
    void SetCurrentAppName(std::string_view productName);
    void SetCurrentVersion(std::string_view version);
    /// The player closed or clicked the promotion of a slot ("full", "reward", "banner").
    void CloseAds(std::string_view kind);
    void ClickAds(std::string_view kind);

    bool available() const { return javaClass != nullptr; }

private:
    void Call(std::string_view method, std::string_view argument = {}) const;

    bool initialized = false;
    const engine::NativeClass* javaClass = nullptr;
    InHouseCrossPromotionHelper& helper_;
};

}  // namespace rr
