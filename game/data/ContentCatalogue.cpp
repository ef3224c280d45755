/*
 * Turns catalogue text into typed content lists and writes content back as JSON objects. ReadList
 * parses the text, then for each element in turn builds the content with T::FromJson, checks its
 * numbers with CheckEntry and claims its content ID. The first failure throws, so a caller gets a
 * whole list or none.
 */
#include "game/data/ContentCatalogue.h"

#include "game/core/SingletonMono.h"
#include "game/data/JsonRecord.h"
#include "game/data/ObjectTemplateDatabase.h"

#include <fmt/format.h>

#include <map>
#include <string>

namespace rr {

void SongContent::WriteJson(nlohmann::ordered_json& out) const {
    // ordered_json keeps insertion order, so the base call goes first to put the three shared
    // members ahead of the song's own.
    AContent::WriteJson(out);
    out["songID"] = songID;
    out["title"] = title;
    out["author"] = author;
    out["assetbundlePath"] = assetbundlePath;
    out["assetName"] = assetName;
}

SongContent SongContent::FromJson(const nlohmann::json& in) {
    JsonRecord::RequireObject(in, "A song");
    SongContent c;
    c.ReadBaseJson(in);
    JsonRecord::Read(in, "songID", c.songID);
    JsonRecord::Read(in, "title", c.title);
    JsonRecord::Read(in, "author", c.author);
    JsonRecord::Read(in, "assetbundlePath", c.assetbundlePath);
    JsonRecord::Read(in, "assetName", c.assetName);
    return c;
}

engine::Ref<engine::GameObject> CharacterContent::prefab() const {
    const ObjectTemplateDatabase* templates = SingletonMono<ObjectTemplateDatabase>::Instance();
    return templates ? templates->GetResource(prefabName) : engine::Ref<engine::GameObject>{};
}

void CharacterContent::WriteJson(nlohmann::ordered_json& out) const {
    AContent::WriteJson(out);
    out["characterID"] = characterID;
    out["prefabName"] = prefabName;
    out["avatarName"] = avatarName;
    out["characterName"] = characterName;
}

CharacterContent CharacterContent::FromJson(const nlohmann::json& in) {
    JsonRecord::RequireObject(in, "A character");
    CharacterContent c;
    c.ReadBaseJson(in);
    JsonRecord::Read(in, "characterID", c.characterID);
    JsonRecord::Read(in, "prefabName", c.prefabName);
    JsonRecord::Read(in, "avatarName", c.avatarName);
    JsonRecord::Read(in, "characterName", c.characterName);
    return c;
}

void ShopContent::WriteJson(nlohmann::ordered_json& out) const {
    AContent::WriteJson(out);
    out["shopItemID"] = shopItemID;
    out["title"] = title;
    out["gemCount"] = gemCount;
    out["contentType"] = static_cast<std::int32_t>(contentType);
    out["storeProductID"] = storeProductID;
}

ShopContent ShopContent::FromJson(const nlohmann::json& in) {
    JsonRecord::RequireObject(in, "A shop item");
    ShopContent c;
    c.ReadBaseJson(in);
    JsonRecord::Read(in, "shopItemID", c.shopItemID);
    JsonRecord::Read(in, "title", c.title);
    JsonRecord::Read(in, "gemCount", c.gemCount);
    JsonRecord::Read(in, "contentType", c.contentType);
    JsonRecord::Read(in, "storeProductID", c.storeProductID);
    return c;
}

namespace ContentCatalogue {
namespace {

// The most gems a price or a shop item may come to; far beyond any catalogue's.
constexpr float kMaxPrice = 1'000'000.0f;
constexpr std::int32_t kMaxGemCount = 1'000'000;

// Throws the JSON library's own out_of_range type, so a refused entry reaches callers in the same
// exception family as a parse error, and code such as ReadBuiltInOrRemote catches both as
// std::exception. 406 is the library's id for a number out of range.
[[noreturn]] void Refuse(std::string_view what, std::size_t index, const std::string& problem, const nlohmann::json& at) {
    throw nlohmann::json::out_of_range::create(
        406, fmt::format("{}: entry {} {}", what, index, problem), &at);
}

void CheckEntry(const AContent& c, std::string_view what, std::size_t index, const nlohmann::json& at) {
    // The negated form also refuses NaN, for which both comparisons are false; testing for "below
    // 0 or above the limit" would let it through. Both ends are allowed, so a price of 0 passes.
    if (!(c.price >= 0.0f && c.price <= kMaxPrice))
        Refuse(what, index, fmt::format("has \"price\" {}, outside 0 to {}", c.price, kMaxPrice), at);
}
// Chosen for shop items as the exact match; songs and characters convert to AContent and take the
// overload above.
void CheckEntry(const ShopContent& c, std::string_view what, std::size_t index, const nlohmann::json& at) {
    // The cast selects the AContent overload for the price check. Without it the call would
    // resolve to this function again and recurse without end.
    CheckEntry(static_cast<const AContent&>(c), what, index, at);
    if (c.gemCount < 0 || c.gemCount > kMaxGemCount)
        Refuse(what, index, fmt::format("has \"gemCount\" {}, outside 0 to {}", c.gemCount, kMaxGemCount), at);
}

// Every entry with its own content ID: ownership is recorded under it, so two songs with one ID
// would be bought together and shown as one.
template <class T>
std::vector<T> ReadList(std::string_view jsonText, std::string_view what) {
    const nlohmann::json json = JsonRecord::Parse(jsonText);
    JsonRecord::RequireArray(json, what);
    std::vector<T> list;
    list.reserve(json.size());
    std::map<std::string, std::size_t> firstWithId;
    for (const auto& element : json) {
        // Counts from 0. It equals the list size because each earlier element was either appended
        // or ended the read by throwing.
        const std::size_t index = list.size();
        T content = T::FromJson(element);
        CheckEntry(content, what, index, element);
        // emplace leaves an existing key alone, so on a clash `it` still points to the earlier
        // entry and the message can name both. With characterID 5 at entries 0 and 2, both give
        // "Character-5" and entry 2 is refused as a repeat of entry 0. Characters that omit the ID
        // share the default 0 and clash the same way.
        const auto [it, fresh] = firstWithId.emplace(content.GetContentID(), index);
        if (!fresh)
            Refuse(what, index,
                   fmt::format("has the content ID \"{}\" of entry {} (two entries with one ID)", it->first,
                               it->second),
                   element);
        // Comes last because the move empties `content`, which the checks and the ID above still
        // need.
        list.push_back(std::move(content));
    }
    return list;
}

}  // namespace

std::vector<SongContent> ReadSongs(std::string_view jsonText) { return ReadList<SongContent>(jsonText, "The song list"); }
std::vector<CharacterContent> ReadCharacters(std::string_view jsonText) {
    return ReadList<CharacterContent>(jsonText, "The character list");
}
std::vector<ShopContent> ReadShop(std::string_view jsonText) { return ReadList<ShopContent>(jsonText, "The shop list"); }

}  // namespace ContentCatalogue
}  // namespace rr
