/*
 * Reads the character catalogue, then opens the runner template each entry names and takes three
 * colours from it. Both kinds of file go through the same parser, which reports bad nesting or
 * syntax as a ToolError with the path. An entry's names are checked before a path is built from
 * them, so that order has to stay. The first bad entry ends the whole read; no partial list is
 * returned.
 */
#include "tools/art/RunnerLooks.h"

#include "engine/io/JsonNesting.h"
#include "tools/Tool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kMaxDepth = 64;  // as the game's template reader allows

Json ParseFile(const fs::path& path) {
    const std::string text = ReadWholeFile(path, input_limit::kSourceText);
    // Checked on the raw text before the parser and the recursive search below meet the nesting.
    if (const auto problem = engine::JsonNestingProblem(text)) throw ToolError(path.string() + ": " + *problem);
    // With exceptions turned off, the parser reports bad syntax as a discarded value, which is
    // turned into a ToolError here.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw ToolError(path.string() + ": not valid JSON");
    return doc;
}

// Names become file names: letters, digits, '_' and '-' only, so none can reach outside its folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.size() <= 100 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// `index` is the entry's position in the catalogue counted from 0, used only in the message.
std::string TextMember(const Json& entry, const char* key, const fs::path& file, std::size_t index) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || !IsPlainName(it->get<std::string>()))
        throw ToolError(file.string() + ": character " + std::to_string(index) + " needs a \"" + key +
                        "\" of letters, digits, '_' or '-'");
    return it->get<std::string>();
}

// Depth first, testing an object before its children, so the first match in file order wins when a
// name repeats. The root is depth 0 and objects down to depth 64 are looked at. The result points
// into the document and is valid only as long as that document lives.
const Json* FindObject(const Json& object, const std::string& name, int depth) {
    if (!object.is_object() || depth > kMaxDepth) return nullptr;
    if (const auto n = object.find("name"); n != object.end() && n->is_string() && *n == name) return &object;
    if (const auto children = object.find("children"); children != object.end() && children->is_array())
        for (const Json& child : *children)
            if (const Json* found = FindObject(child, name, depth + 1)) return found;
    return nullptr;
}

// The colour of the MeshRenderer on the object `part` of a runner's template.
glm::vec3 PartColour(const Json& runner, const std::string& part, const fs::path& file) {
    const Json* object = FindObject(runner, part, 0);
    if (!object) throw ToolError(file.string() + ": the runner has no \"" + part + "\"");
    const auto components = object->find("components");
    if (components != object->end() && components->is_array()) {
        for (const Json& c : *components) {
            if (!c.is_object() || c.value("type", "") != "MeshRenderer") continue;
            const auto color = c.find("color");
            if (color == c.end()) return glm::vec3(1.0f);  // the renderer's default, white
            if (!color->is_array() || (color->size() != 3 && color->size() != 4)) break;
            glm::vec3 rgb;
            // Returns only once the last number has passed, so a fourth number is checked though
            // it is dropped: [0.2, 0.4, 0.6, 1] gives the first three, while [0.2, 0.4, 0.6, 2]
            // falls through to the error.
            for (std::size_t i = 0; i < color->size(); ++i) {
                const Json& v = (*color)[i];
                if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0)) break;
                if (i < 3) rgb[static_cast<int>(i)] = v.get<float>();
                if (i + 1 == color->size()) return rgb;
            }
            // The first MeshRenderer decides; a later one is not tried when its colour is
            // malformed.
            break;
        }
    }
    throw ToolError(file.string() + ": \"" + part +
                    "\" needs a MeshRenderer with a colour of 3 or 4 numbers from 0 to 1");
}

}  // namespace

std::vector<RunnerLook> ReadRunnerLooks(const fs::path& assetsDir) {
    const fs::path root = assetsDir / "AssetBundle" / "Android";
    const fs::path catalogue = root / "jsonfiles" / "configs" / "CharListJson.json";
    const Json list = ParseFile(catalogue);
    if (!list.is_array()) throw ToolError(catalogue.string() + ": must be a list of characters");
    std::vector<RunnerLook> looks;
    std::set<std::string> avatars;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        if (!entry.is_object())
            throw ToolError(catalogue.string() + ": character " + std::to_string(i) + " is not an object");
        RunnerLook look;
        const auto id = entry.find("characterID");
        constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
        constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
        // The parser stores non-negative whole numbers as unsigned, and is_number_integer() is
        // true for those too, so the unsigned case is tested first: a huge value read as signed
        // could wrap round and seem to fit. 2147483647 passes, 2147483648 is refused, and so is
        // 3.0, which is stored as a float.
        const bool fits = id != entry.end() &&
                          (id->is_number_unsigned() ? id->get<std::uint64_t>() <= std::uint64_t{kHigh}
                                                    : id->is_number_integer() && id->get<std::int64_t>() >= kLow &&
                                                          id->get<std::int64_t>() <= kHigh);
        if (!fits)
            throw ToolError(catalogue.string() + ": character " + std::to_string(i) +
                            " needs a 32-bit whole \"characterID\"");
        look.characterID = static_cast<int>(id->get<std::int64_t>());
        look.avatarName = TextMember(entry, "avatarName", catalogue, i);
        look.prefabName = TextMember(entry, "prefabName", catalogue, i);
        // insert() reports false in `second` when the name is already there. Only avatar names
        // must differ; two characters may share a prefab, whose file is then read again.
        if (!avatars.insert(look.avatarName).second)
            throw ToolError(catalogue.string() + ": the avatar \"" + look.avatarName + "\" is named twice");
        const fs::path runnerFile = root / "prefabs" / "players" / (look.prefabName + ".prefab.json");
        const Json runner = ParseFile(runnerFile);
        look.body = PartColour(runner, "SpineMesh", runnerFile);
        look.skin = PartColour(runner, "HeadMesh", runnerFile);
        look.limbs = PartColour(runner, "ArmLMesh", runnerFile);
        looks.push_back(std::move(look));
    }
    return looks;
}

}  // namespace rr::tool
