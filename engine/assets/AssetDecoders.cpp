/*
 * Turns the contents of asset files into texts, JSON documents and animation clips, reporting bad
 * input as AssetError. DecodeAnimationClip parses through ParseJson, checks the clip's length, and
 * passes it down through ReadBones to ReadKeys, which tests key times against it. Nothing is
 * shared between calls; the count of keys still allowed belongs to one clip and is passed by
 * reference.
 */
#include "engine/assets/AssetDecoders.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetError.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Transform.h"

#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::asset_detail {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

}  // namespace

std::string ReadAssetFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    try {
        return engine::ReadFileBytes(file, maxBytes);
    } catch (const FileReadError& e) {
        // Translated so that callers see the same error type for reading as for decoding.
        throw AssetError(e.what());
    }
}

std::shared_ptr<const TextAsset> DecodeText(std::string name, std::string bytes, bool dropByteOrderMark) {
    // Callers pass false where the bytes must stay exact. The string is owned here, so the mark is
    // erased in place and the rest moves into the asset.
    if (dropByteOrderMark && std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    return std::make_shared<const TextAsset>(std::move(name), std::move(bytes));
}

nlohmann::json ParseJson(std::string_view text) {
    text = WithoutByteOrderMark(text);
    // Checked before parsing, so that a document nested too deeply is refused before a tree is
    // built from it.
    if (std::optional<std::string> problem = JsonNestingProblem(text)) throw AssetError("the JSON is " + *problem);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond a double (out_of_range).
        throw AssetError(std::string("not valid JSON: ") + e.what());
    }
}

namespace {

// Reads one bone's key list: [[time, x, y, z], ...], times rising within [0, length]. `keysLeft`
// is what the clip may still hold.
template <class Key, class Make>
std::vector<Key> ReadKeys(const nlohmann::json& list, const std::string& where, double length, std::size_t& keysLeft,
                          Make make) {
    if (!list.is_array()) throw AssetError(where + " must be a list of [time, x, y, z] keys");
    // The budget covers all lists of the clip together: of 65536 keys, a first list of 60000
    // leaves 5536 for the rest. Checking before the subtraction keeps the unsigned count from
    // wrapping, and checking before reserve bounds the memory.
    if (list.size() > keysLeft)
        throw AssetError(where + ": the clip holds more than " + std::to_string(kMaxClipKeys) + " keys");
    keysLeft -= list.size();
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& key = list[i];
        const std::string at = where + "/" + std::to_string(i);
        if (!key.is_array() || key.size() != 4) throw AssetError(at + " must be [time, x, y, z]");
        double v[4];
        for (std::size_t k = 0; k < 4; ++k) {
            if (!key[k].is_number()) throw AssetError(at + " must hold four numbers");
            v[k] = key[k].get<double>();
            // The bound applies to the time as well as to x, y and z, and keeps the conversions to
            // float below finite.
            if (!std::isfinite(v[k]) || std::abs(v[k]) > 1e6) throw AssetError(at + " holds a number out of range");
        }
        // Compared as doubles, but rounding to float keeps the order, so a stored time cannot
        // exceed the stored clip length.
        if (v[0] < 0.0 || v[0] > length) throw AssetError(at + ": the time must lie within the clip's length");
        // Compared as floats because that is what is stored: 30 and 30.0000001 differ as doubles
        // but round to the same float, which would leave two keys at one time.
        if (!keys.empty() && !(static_cast<float>(v[0]) > keys.back().time))
            throw AssetError(at + ": the times must rise from key to key");
        keys.push_back(make(static_cast<float>(v[0]),
                            glm::vec3(static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]))));
    }
    // An empty list is refused, so a bone without rotation or position keys is written by leaving
    // that member out.
    if (keys.empty()) throw AssetError(where + " has no keys");
    return keys;
}

// Makes one track per bone; the JSON object holds each name once, so no bone gets two tracks. A
// bone may have either list, both, or neither.
std::vector<BoneTrack> ReadBones(const nlohmann::json& bones, double length) {
    if (!bones.is_object()) throw AssetError("\"bones\" must be an object of bone names");
    if (bones.size() > kMaxClipBones) throw AssetError("\"bones\" names more than " + std::to_string(kMaxClipBones) + " bones");
    // Declared outside the loop so that all bones draw on the same allowance.
    std::size_t keysLeft = kMaxClipKeys;
    std::vector<BoneTrack> tracks;
    for (const auto& [bone, entry] : bones.items()) {
        const std::string where = "bones/" + bone;
        if (bone.empty()) throw AssetError("\"bones\" has an empty bone name");
        if (!entry.is_object()) throw AssetError(where + " must be an object with \"rotation\" and/or \"position\"");
        BoneTrack track;
        track.bone = bone;
        for (const auto& [member, keys] : entry.items()) {
            if (member == "rotation") {
                // Angles become quaternions here, once per key at load, so playback does not
                // repeat the conversion.
                track.rotations = ReadKeys<RotationKey>(keys, where + "/rotation", length, keysLeft, [](float t, glm::vec3 e) {
                    return RotationKey{t, EulerToQuat(e)};
                });
            } else if (member == "position") {
                track.positions = ReadKeys<PositionKey>(keys, where + "/position", length, keysLeft,
                                                        [](float t, glm::vec3 p) { return PositionKey{t, p}; });
            } else {
                // Unknown members are errors here, unlike at the top level of a clip, so a
                // misspelled "rotation" does not silently leave a bone still.
                throw AssetError(where + " has an unknown member \"" + member + "\" (rotation or position)");
            }
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

}  // namespace

std::shared_ptr<const AnimationClip> DecodeAnimationClip(const std::string& assetName, std::string_view text) {
    // Must outlive the iterators taken from it below, so it stays a local for the whole function.
    const nlohmann::json clip = ParseJson(text);
    if (!clip.is_object()) throw AssetError("an animation clip must be a JSON object");
    std::string name = assetName;
    // A "name" in the file takes precedence over the asset name; it may be any string, even an
    // empty one.
    if (const auto it = clip.find("name"); it != clip.end()) {
        if (!it->is_string()) throw AssetError("\"name\" must be a string");
        name = it->get<std::string>();
    }
    const auto length = clip.find("length");
    if (length == clip.end()) throw AssetError("an animation clip needs a \"length\" in seconds");
    if (!length->is_number()) throw AssetError("\"length\" must be a number of seconds");
    // Kept as a double so that the limits and the key times are checked at the file's precision;
    // only the finished clip stores a float.
    const double seconds = length->get<double>();
    // A clip's length divides its time when it loops and sets how long a chain of clips runs.
    if (!(seconds >= kMinClipSeconds && seconds <= kMaxClipSeconds))
        throw AssetError(fmt::format("\"length\" must be from {} to {} seconds", kMinClipSeconds, kMaxClipSeconds));
    bool loop = false;
    if (const auto it = clip.find("loop"); it != clip.end()) {
        if (!it->is_boolean()) throw AssetError("\"loop\" must be true or false");
        loop = it->get<bool>();
    }
    std::vector<BoneTrack> tracks;
    // Without "bones" the track list stays empty: the clip moves nothing but still has a length to
    // play through.
    if (const auto it = clip.find("bones"); it != clip.end()) tracks = ReadBones(*it, seconds);
    return std::make_shared<const AnimationClip>(std::move(name), static_cast<float>(seconds), loop, std::move(tracks));
}

}  // namespace engine::asset_detail
