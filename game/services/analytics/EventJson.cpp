#include "game/services/analytics/EventJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <random>

namespace rr {
namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json Number(double value, const std::string& shortest) {
    if (!std::isfinite(value)) return shortest;  // JSON has no NaN or infinity
    return std::stod(shortest);                  // the shortest text's double, not the float's widened bits
}

Json ToJson(const AnalyticValue& value) {
    struct Visitor {
        Json operator()(std::int32_t v) const { return v; }
        Json operator()(std::int64_t v) const { return v; }
        Json operator()(float v) const { return Number(v, fmt::format("{}", v)); }
        Json operator()(double v) const { return Number(v, fmt::format("{}", v)); }
        Json operator()(bool v) const { return v; }
        Json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

std::string ParamsToJson(const std::optional<AnalyticParams>& params) {
    if (!params) return {};
    Json object = Json::object();
    for (const AnalyticParam& p : *params) object[p.key] = ToJson(p.value);
    return Dump(object);
}

std::string BatchToJson(const std::vector<StoredEvent>& events) {
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const StoredEvent& e = events[i];
        if (i) body += ',';
        // The params are the stored JSON text as it stands; the rest is quoted here.
        body += "{\"id\":" + Dump(e.id) + ",\"leg\":" + Dump(e.leg) + ",\"name\":" + Dump(e.name) +
                ",\"time\":" + Dump(e.time) + ",\"params\":" + (e.params.empty() ? std::string("null") : e.params) + "}";
    }
    body += "]}";
    return body;
}

std::size_t BatchBytesOf(const StoredEvent& event) {
    // The member names, quotes and commas, plus a little for escapes in the quoted parts.
    return 64 + event.params.size() + (event.id.size() + event.leg.size() + event.name.size() + event.time.size()) * 2;
}

std::optional<std::vector<std::string>> AcknowledgedIds(std::string_view answer) {
    const Json json = Json::parse(answer, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    std::vector<std::string> ids;
    for (const char* list : {"stored", "known"}) {
        const auto it = json.find(list);
        if (it == json.end()) continue;
        if (!it->is_array()) return std::nullopt;
        for (const Json& id : *it) {
            if (!id.is_string()) return std::nullopt;
            ids.push_back(id.get<std::string>());
        }
    }
    return ids;
}

std::string UtcNowText() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis < 0 ? millis + 1000 : millis);
}

std::string NewEventId() {
    // Seeded once from the system's entropy; ids are made on the main thread, but the lock keeps
    // any other caller safe too.
    static std::mutex lock;
    static std::mt19937_64 random = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::lock_guard guard(lock);
    return fmt::format("{:016x}{:016x}", random(), random());
}

}  // namespace rr
