#pragma once
// PromotionsDocument: the answer to GET /promotions, the games the cross promotion advertises,
// read from DIR/promotions.json on every request: a JSON array of games, each an object with the
// strings "title", "picture" (the picture's URL) and "link" (where the promotion leads). The
// answer is the array with those three members of each game, in file order.
// Does not: check that the URLs answer, cache, or write anything.

#include <cstdint>
#include <filesystem>
#include <string>

namespace rr::backend {

inline constexpr std::uintmax_t kMaxPromotionsBytes = 256 * 1024;

struct PromotionsDocument {
    int status = 200;  ///< 200, 404 when promotions.json is missing, 500 when it is not a list of games
    std::string body;  ///< the list, or {"error": "..."}
};

PromotionsDocument LoadPromotionsDocument(const std::filesystem::path& dir);

}  // namespace rr::backend
