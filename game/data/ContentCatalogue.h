#pragma once
// Reading the song, character and shop catalogues: each a JSON array of content objects whose
// members are named like the fields. Missing members keep the defaults; unknown ones are ignored;
// text that is not such an array, two entries with one content ID, a price outside 0 to a million
// gems or a shop item's negative gem count throws (nlohmann::json errors, naming the entry), and
// the loading step that reads it stops.

#include "game/data/CharacterContent.h"
#include "game/data/ShopContent.h"
#include "game/data/SongContent.h"

#include <string_view>
#include <vector>

namespace rr::ContentCatalogue {

std::vector<SongContent> ReadSongs(std::string_view jsonText);
std::vector<CharacterContent> ReadCharacters(std::string_view jsonText);
std::vector<ShopContent> ReadShop(std::string_view jsonText);

}  // namespace rr::ContentCatalogue
