// Any text either decodes as an animation clip or is refused with an AssetError; a clip that
// decodes has a length within the documented bounds, keys in rising time within it, and every key
// and every sample (before, between and after the keys) is finite.

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDecoders.h"
#include "engine/core/AssetError.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

void Expect(bool ok) {
    if (!ok) std::abort();
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

template <class Key>
void ExpectRisingWithin(const std::vector<Key>& keys, float length) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Expect(keys[i].time >= 0.0f && keys[i].time <= length);
        if (i > 0) Expect(keys[i].time > keys[i - 1].time);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const engine::AnimationClip> clip;
    try {
        clip = engine::asset_detail::DecodeAnimationClip("Fuzzed", text);
    } catch (const engine::AssetError&) {
        return 0;
    }
    const float length = clip->length();
    Expect(length >= static_cast<float>(engine::asset_detail::kMinClipSeconds) &&
           length <= static_cast<float>(engine::asset_detail::kMaxClipSeconds));
    Expect(clip->tracks().size() <= engine::asset_detail::kMaxClipBones);
    std::size_t keys = 0;
    for (const engine::BoneTrack& track : clip->tracks()) {
        Expect(!track.bone.empty());
        ExpectRisingWithin(track.rotations, length);
        ExpectRisingWithin(track.positions, length);
        keys += track.rotations.size() + track.positions.size();
        for (const engine::RotationKey& key : track.rotations) Expect(Finite(key.rotation));
        for (const engine::PositionKey& key : track.positions) Expect(Finite(key.position));
        for (const float time : {-1.0f, 0.0f, length * 0.37f, length * 0.5f, length, length + 1.0f}) {
            if (auto rotation = track.SampleRotation(time)) Expect(Finite(*rotation));
            if (auto position = track.SamplePosition(time)) Expect(Finite(*position));
        }
    }
    Expect(keys <= engine::asset_detail::kMaxClipKeys);
    return 0;
}
