// Any stored "PlayerData" text either reads as a player record or is refused with an exception;
// what reads (values out of their range repaired, with a warning) writes back to JSON that reads
// to the same record.

#include "engine/core/Log.h"
#include "game/data/PlayerRecord.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);  // the repair warnings
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return 0;
    std::string once;
    try {
        once = rr::PlayerRecord::FromJson(json).ToJson().dump();
    } catch (const std::exception&) {
        return 0;  // refused: the storage layer keeps the text and starts a new record
    }
    const std::string twice = rr::PlayerRecord::FromJson(nlohmann::json::parse(once)).ToJson().dump();
    if (once != twice) std::abort();
    return 0;
}
