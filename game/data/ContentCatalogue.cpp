#include "game/data/ContentCatalogue.h"

#include "game/data/JsonRecord.h"

namespace rr {

void SongContent::WriteJson(nlohmann::json& out) const {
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

void CharacterContent::WriteJson(nlohmann::json& out) const {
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

void ShopContent::WriteJson(nlohmann::json& out) const {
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

template <class T>
std::vector<T> ReadList(std::string_view jsonText, std::string_view what) {
    const nlohmann::json json = JsonRecord::Parse(jsonText);
    JsonRecord::RequireArray(json, what);
    std::vector<T> list;
    list.reserve(json.size());
    for (const auto& element : json) list.push_back(T::FromJson(element));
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
