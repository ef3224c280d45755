#pragma once
// What the asset store's worker does with one file: read it and decode it into its asset. These
// run on the worker thread and touch nothing but their arguments. Errors are AssetError without
// the file name; the store adds it.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimationClip;
class TextAsset;
}  // namespace engine

namespace engine::asset_detail {

/// The whole file.
std::string ReadFileBytes(const std::filesystem::path& file);
/// A text asset of the bytes; `dropByteOrderMark` removes a leading UTF-8 byte-order mark.
std::shared_ptr<const TextAsset> DecodeText(std::string name, std::string bytes, bool dropByteOrderMark);
/// A JSON document (a leading byte-order mark is allowed).
nlohmann::json ParseJson(std::string_view text);
/// An animation clip from its JSON:
///   {"length": seconds above 0, "name": optional, "loop": optional (false),
///    "bones": optional {"Hips": {"rotation": [[t, x, y, z], ...], "position": [[t, x, y, z], ...]}, ...}}
/// Rotation keys are local Euler degrees, position keys local positions; times rise within the
/// length. A clip without "bones" only has a length. Other top-level members are ignored.
std::shared_ptr<const AnimationClip> DecodeAnimationClip(const std::string& assetName, std::string_view text);

}  // namespace engine::asset_detail
