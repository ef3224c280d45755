#pragma once
// What the asset store's worker does with one file: read it and decode it into its asset. These
// run on the worker thread and touch nothing but their arguments. Errors are AssetError without
// the file name; the store adds it.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimationClip;
class TextAsset;
}  // namespace engine

namespace engine::asset_detail {

// The largest file of each kind, far above every shipped one: a bigger file is refused before it is
// read, so that a stray huge file (or /dev/zero under an asset's name) cannot fill memory. Audio
// files and pictures have theirs in AudioClip and Sprite.
/// Object templates, animation clips, JSON and other texts.
inline constexpr std::uintmax_t kMaxTextFileBytes = 16u << 20;

/// The whole file, at most `maxBytes` long (engine/io/FileBytes.h); AssetError otherwise.
std::string ReadAssetFile(const std::filesystem::path& file, std::uintmax_t maxBytes);
/// A text asset of the bytes; `dropByteOrderMark` removes a leading UTF-8 byte-order mark.
std::shared_ptr<const TextAsset> DecodeText(std::string name, std::string bytes, bool dropByteOrderMark);
/// A JSON document (a leading byte-order mark is allowed). Text that is not JSON, holds a number
/// too large for a double or nests deeper than kMaxJsonNesting (engine/io/JsonNesting.h) is refused.
nlohmann::json ParseJson(std::string_view text);
/// An animation clip from its JSON:
///   {"length": seconds from 0.001 to 60, "name": optional, "loop": optional (false),
///    "bones": optional {"Hips": {"rotation": [[t, x, y, z], ...], "position": [[t, x, y, z], ...]}, ...}}
/// Rotation keys are local Euler degrees, position keys local positions, each within ±1e6; times
/// rise within the length. At most kMaxClipBones bones and kMaxClipKeys keys in all. A clip without
/// "bones" only has a length. Other top-level members are ignored.
inline constexpr double kMinClipSeconds = 0.001;
inline constexpr double kMaxClipSeconds = 60.0;
inline constexpr std::size_t kMaxClipBones = 256;
inline constexpr std::size_t kMaxClipKeys = 1u << 16;
std::shared_ptr<const AnimationClip> DecodeAnimationClip(const std::string& assetName, std::string_view text);

}  // namespace engine::asset_detail
