#pragma once
// CrossPromotionParameters: what the cross-promotion plugin is told about the app and the device
// when it is activated, and the parameter text made of it. The text carries the secret key: it
// goes to the plugin and nowhere else (never to a log).
// Does not: find out the values (CrossPromotionDevice and the helper do).

#include <string>

namespace rr {

struct CrossPromotionDevice {
    std::string packageIdentifier;
    std::string version;
    std::string productName;
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;
    std::string operatingSystem;
    std::string systemLanguage;

    /// This app on this machine.
    static CrossPromotionDevice OfThisHost();
};

struct CrossPromotionParameters {
    std::string advertisingId;
    CrossPromotionDevice device;
    std::string secretKey;
    bool isShowLog = true;
    std::string localAddress;

    /// Each field followed by ";" in the plugin's order (the id, package, version, product name,
    /// key, "True"/"False", model, device name, type, system, language, address), then ";;".
    std::string Text() const;
};

}  // namespace rr
