// The stand-in cross-promotion plugin: the class "com.veltrano.inhouseads2.InHouseAdsPlugin" behind
// the game's native bridge. Once activated (ActiveOstrel with a well-formed parameter text), given
// the advertising id (SetAdsId) and started (InitialAds), it fetches the promotions list from the
// local back end (GET /promotions at the host's "backend_url") on a thread of its own and reports
// "Cpro_loaded" (then "fullads_init" and "videoads_init") or "Cpro_init_fail". Without a back end,
// or when it has no list, the host's "offline_promotions" (the same form) stand in, if given. A Show* call sends
// the promotion to draw ("ShowPromotion", JSON) and then "..._show"; the host tells it when the
// player closed or clicked (CloseAds / ClickAds with "full", "reward" or "banner"), and it reports
// the end and the close, or the click.
// It never writes the parameter text or the secret key anywhere, and sends neither to the back end.
// Does not: open the promotion's link (the host only hears of the click), or cache the list.

#include "engine/platform/NativePluginAbi.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#define RR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const char* kClassName = "com.veltrano.inhouseads2.InHouseAdsPlugin";
constexpr const char* kReceiver = "InHouseCrossPromotionHelper";
constexpr std::size_t kParameterFields = 12;  // up to the local address
constexpr int kRewardSeconds = 5;
constexpr std::size_t kMaxListBytes = 256 * 1024;

struct Promotion {
    std::string title;
    std::string picture;
    std::string link;
};

enum Slot { Full, Reward, Banner, kSlots };

struct State {
    std::mutex mutex;
    const RrNativeHost* host = nullptr;
    std::string backendUrl;
    std::vector<Promotion> offline;  // the host's shipped list, used when the back end has none
    bool activated = false;
    std::string adsId;
    std::vector<Promotion> promotions;
    std::size_t next = 0;
    bool showing[kSlots] = {};
    std::thread fetcher;
    std::atomic<bool> stopping{false};
};

State& state() {
    static State s;
    return s;
}

void Report(const std::string& method, const std::string& text) {
    State& s = state();
    if (s.host) s.host->sendMessage(s.host->context, kReceiver, method.c_str(), text.c_str());
}
void Report(const std::string& text) { Report("LogEvent", text); }

std::optional<Slot> SlotOf(std::string_view kind) {
    if (kind == "full") return Full;
    if (kind == "reward") return Reward;
    if (kind == "banner") return Banner;
    return std::nullopt;
}

const char* Prefix(Slot slot) {
    return slot == Full ? "fullads_" : slot == Reward ? "videoads_" : "bannerads_";
}

// The list, or nothing for an answer that is not a non-empty JSON array of games.
std::optional<std::vector<Promotion>> ParseList(const std::string& body) {
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_array() || json.empty()) return std::nullopt;
    std::vector<Promotion> list;
    for (const nlohmann::json& game : json) {
        if (!game.is_object()) return std::nullopt;
        const auto text = [&game](const char* key) -> std::optional<std::string> {
            const auto it = game.find(key);
            if (it == game.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
            return it->get<std::string>();
        };
        const auto title = text("title"), picture = text("picture"), link = text("link");
        if (!title || !picture || !link) return std::nullopt;
        list.push_back({*title, *picture, *link});
    }
    return list;
}

void Fetch(std::string backendUrl) {
    State& s = state();
    std::optional<std::vector<Promotion>> list;
    if (!backendUrl.empty()) {
        httplib::Client client(backendUrl);
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(5, 0);
        std::string body;
        bool tooLong = false;
        const httplib::Result result = client.Get("/promotions", [&](const char* data, std::size_t length) {
            if (body.size() + length > kMaxListBytes || s.stopping) return !(tooLong = true);
            body.append(data, length);
            return true;
        });
        if (result && result->status == 200 && !tooLong) list = ParseList(body);
    }
    if (s.stopping) return;
    {
        const std::lock_guard lock(s.mutex);
        // Offline, or a back end without promotions: the games the host ships pictures of.
        if (!list && !s.offline.empty()) list = s.offline;
        if (list) s.promotions = std::move(*list);
    }
    if (!list) return Report("Cpro_init_fail");
    Report("Cpro_loaded");
    Report("fullads_init");
    Report("videoads_init");
}

void StartFetch() {
    State& s = state();
    if (s.fetcher.joinable()) s.fetcher.join();
    std::string url;
    {
        const std::lock_guard lock(s.mutex);
        url = s.backendUrl;
    }
    s.fetcher = std::thread(Fetch, std::move(url));
}

bool Activate(std::string_view parameters) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t end = parameters.find(';');
        fields.push_back(parameters.substr(0, end));
        if (end == std::string_view::npos) break;
        parameters.remove_prefix(end + 1);
    }
    // The fields, then the three empty pieces the closing ";;;" leaves.
    if (fields.size() < kParameterFields + 3 || fields[0].empty()) return false;
    const std::lock_guard lock(state().mutex);
    state().activated = true;
    state().adsId = std::string(fields[0]);
    return true;
}

void Show(Slot slot) {
    State& s = state();
    std::optional<Promotion> promotion;
    {
        const std::lock_guard lock(s.mutex);
        if (!s.promotions.empty()) {
            promotion = s.promotions[s.next++ % s.promotions.size()];
            s.showing[slot] = true;
        }
    }
    if (!promotion) return Report(slot == Banner ? "Cpro_error" : std::string(Prefix(slot)) + "error: no promotion loaded");
    const nlohmann::json message = {{"kind", slot == Full ? "full" : slot == Reward ? "reward" : "banner"},
                                    {"title", promotion->title},
                                    {"picture", promotion->picture},
                                    {"link", promotion->link},
                                    {"countdown", slot == Reward ? kRewardSeconds : 0}};
    Report("ShowPromotion", message.dump());
    Report(std::string(Prefix(slot)) + "show");
}

int Close(Slot slot) {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (!s.showing[slot]) return 0;
        s.showing[slot] = false;
    }
    if (slot != Banner) Report(std::string(Prefix(slot)) + "end");
    Report(std::string(Prefix(slot)) + "close");
    return 1;
}

int Click(Slot slot) {
    {
        const std::lock_guard lock(state().mutex);
        if (!state().showing[slot]) return 0;
    }
    Report(std::string(Prefix(slot)) + "click");
    return 1;
}

}  // namespace

RR_EXPORT const char* rr_native_class_name() { return kClassName; }

RR_EXPORT int rr_native_open(const RrNativeHost* host) {
    if (!host || host->abiVersion != RR_NATIVE_ABI_VERSION || !host->sendMessage) return 1;
    State& s = state();
    const nlohmann::json settings = nlohmann::json::parse(host->settingsJson ? host->settingsJson : "", nullptr, false);
    const std::lock_guard lock(s.mutex);
    s.host = host;
    s.stopping = false;
    s.backendUrl.clear();
    s.offline.clear();
    if (settings.is_object()) {
        if (const auto it = settings.find("backend_url"); it != settings.end() && it->is_string())
            s.backendUrl = it->get<std::string>();
        // A list in the same form as the back end's; a bad one is no list.
        if (const auto it = settings.find("offline_promotions"); it != settings.end() && it->is_array())
            if (auto list = ParseList(it->dump())) s.offline = std::move(*list);
    }
    return 0;
}

RR_EXPORT int rr_native_call(const char* methodText, const char* argumentText, int* found) {
    const std::string_view method = methodText ? methodText : "";
    const std::string_view argument = argumentText ? argumentText : "";
    if (found) *found = 1;
    State& s = state();
    if (method == "ActiveOstrel") return Activate(argument) ? 1 : 0;
    if (method == "SetAdsId") {
        const std::lock_guard lock(s.mutex);
        s.adsId = std::string(argument);
        return 1;
    }
    if (method == "InitialAds") {
        bool ready = false;
        {
            const std::lock_guard lock(s.mutex);
            ready = s.activated && !s.adsId.empty();
        }
        if (!ready) {
            Report("Cpro_init_fail");
            return 0;
        }
        Report("Cpro_Request");
        StartFetch();
        return 1;
    }
    if (method == "ShowIntertitialAds") return Show(Full), 1;
    if (method == "ShowRewardAds") return Show(Reward), 1;
    if (method == "ShowBannerAds") return Show(Banner), 1;
    if (method == "CloseAds" || method == "ClickAds") {
        const std::optional<Slot> slot = SlotOf(argument);
        if (!slot) return 0;
        return method == "CloseAds" ? Close(*slot) : Click(*slot);
    }
    if (method == "SetCurrentBundleId" || method == "SetCurrentAppName" || method == "SetCurrentVersion") return 1;
    if (found) *found = 0;
    return 0;
}

RR_EXPORT void rr_native_close() {
    State& s = state();
    s.stopping = true;
    if (s.fetcher.joinable()) s.fetcher.join();
    const std::lock_guard lock(s.mutex);
    s.host = nullptr;
    s.activated = false;
    s.adsId.clear();
    s.promotions.clear();
    s.next = 0;
    for (bool& showing : s.showing) showing = false;
}
