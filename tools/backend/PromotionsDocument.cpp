/*
 * Builds the promotions reply by copying the required members of each game into a fresh list.
 * Reading, nesting, syntax and shape are checked in turn, and the first problem ends the load with
 * an error body in place of the list, so a reply never holds only the good games of a faulty file.
 */
#include "tools/backend/PromotionsDocument.h"

#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"
#include "tools/backend/ConfigDocument.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace rr::backend {
namespace {

using Json = nlohmann::ordered_json;

PromotionsDocument Problem(int status, const std::string& message) { return {status, ErrorBody(message)}; }

}  // namespace

PromotionsDocument LoadPromotionsDocument(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "promotions.json";
    std::error_code ec;
    // This overload does not throw: a failed lookup gives false and is answered as a missing file.
    if (!std::filesystem::exists(file, ec)) return Problem(404, "the back end's folder has no promotions.json");
    Json games;
    try {
        const std::string text = engine::ReadFileBytes(file, kMaxPromotionsBytes);
        if (const auto nesting = engine::JsonNestingProblem(text)) return Problem(500, "promotions.json: its JSON is " + *nesting);
        games = Json::parse(text);
    } catch (const engine::FileReadError& e) {
        return Problem(500, std::string("promotions.json: ") + e.what());
    } catch (const Json::parse_error& e) {
        return Problem(500, std::string("promotions.json is not JSON: ") + e.what());
    }
    if (!games.is_array()) return Problem(500, "promotions.json must hold a JSON array of games");
    Json list = Json::array();
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Json& game = games[i];
        // Games are counted from 1 in messages, so the element at index 0 is "game 1".
        const std::string where = "promotions.json: game " + std::to_string(i + 1);
        if (!game.is_object()) return Problem(500, where + " is not an object");
        // Starting from an empty object leaves out whatever other members the file gives a game.
        Json entry = Json::object();
        for (const char* key : {"title", "picture", "link"}) {
            const auto it = game.find(key);
            // The order matters: the iterator is tested before it is used, and the type before
            // get<std::string>(), which throws on a non-string.
            if (it == game.end() || !it->is_string() || it->get<std::string>().empty())
                return Problem(500, where + ": \"" + key + "\" must be a text that is not empty");
            entry[key] = *it;
        }
        list.push_back(std::move(entry));
    }
    return {200, list.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

}  // namespace rr::backend
