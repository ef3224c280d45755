/*
 * Collects a description of the app and the host machine, and joins it with the ids and settings
 * into one text separated by semicolons. Host queries that fail leave their fields empty instead
 * of stopping the collection.
 */
#include "game/services/crosspromo/CrossPromotionParameters.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <initializer_list>

namespace rr {
namespace {

// The language of the user's locale ("en_GB.UTF-8" -> "en"), by its English name where we know it.
std::string LanguageName() {
    std::string locale;
    // The first variable that is set and not empty wins, in the order POSIX gives them: LC_ALL
    // overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    // Without a separator the search gives npos and the whole text is the code; "C.UTF-8" is cut
    // to "C", which counts as English below.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"}, {"de", "German"},  {"fr", "French"},   {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"},
        {"vi", "Vietnamese"}, {"nl", "Dutch"},   {"pl", "Polish"},   {"tr", "Turkish"}};
    for (const auto& [known, name] : kNames)
        if (code == known) return name;
    return code.empty() || code == "C" || code == "POSIX" ? "English" : "Unknown";
}

}  // namespace

CrossPromotionDevice CrossPromotionDevice::OfThisHost() {
    CrossPromotionDevice device;
    device.packageIdentifier = "com.rhythmrunner.game";
    device.version = "1.0";
    device.productName = "Rhythm Runner";
    utsname system{};
    if (uname(&system) == 0) {
        device.deviceModel = system.machine;
        device.operatingSystem = std::string(system.sysname) + " " + system.release;
    }
    std::array<char, 256> host{};
    // One byte less than the buffer is offered, so the last one stays zero and ends even a
    // truncated name.
    if (gethostname(host.data(), host.size() - 1) == 0) device.deviceName = host.data();
    device.deviceType = "Desktop";
    device.systemLanguage = LanguageName();
    return device;
}

// Fields are told apart by position alone, so the order is fixed and an empty field still adds its
// ";".
std::string CrossPromotionParameters::Text() const {
    std::string text;
    for (const std::string* field :
         {&advertisingId, &device.packageIdentifier, &device.version, &device.productName, &secretKey})
        text += *field + ";";
    text += isShowLog ? "True;" : "False;";
    for (const std::string* field : {&device.deviceModel, &device.deviceName, &device.deviceType,
                                     &device.operatingSystem, &device.systemLanguage, &localAddress})
        text += *field + ";";
    // The address has already added its own ";", so the text ends in three of them.
    return text + ";;";
}

}  // namespace rr
