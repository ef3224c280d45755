#include "engine/assets/AssetDecoders.h"

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/TextAsset.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

namespace engine::asset_detail {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(std::string("cannot open the file: ") + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AssetError(std::string("cannot read the file: ") + std::strerror(errno));
    return bytes;
}

std::shared_ptr<const TextAsset> DecodeText(std::string name, std::string bytes, bool dropByteOrderMark) {
    if (dropByteOrderMark && std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    return std::make_shared<const TextAsset>(std::move(name), std::move(bytes));
}

nlohmann::json ParseJson(std::string_view text) {
    try {
        return nlohmann::json::parse(WithoutByteOrderMark(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(std::string("not valid JSON: ") + e.what());
    }
}

std::shared_ptr<const AnimationClip> DecodeAnimationClip(const std::string& assetName, std::string_view text) {
    const nlohmann::json clip = ParseJson(text);
    if (!clip.is_object()) throw AssetError("an animation clip must be a JSON object");
    std::string name = assetName;
    if (const auto it = clip.find("name"); it != clip.end()) {
        if (!it->is_string()) throw AssetError("\"name\" must be a string");
        name = it->get<std::string>();
    }
    const auto length = clip.find("length");
    if (length == clip.end()) throw AssetError("an animation clip needs a \"length\" in seconds");
    if (!length->is_number()) throw AssetError("\"length\" must be a number of seconds");
    const double seconds = length->get<double>();
    if (!(seconds > 0.0) || seconds > std::numeric_limits<float>::max())
        throw AssetError("\"length\" must be above 0 seconds");
    return std::make_shared<const AnimationClip>(std::move(name), static_cast<float>(seconds));
}

}  // namespace engine::asset_detail
