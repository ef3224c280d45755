// Any text given to the map-setting loader either loads or raises DataAssetError; a setting that
// loads holds only values the game can place, and the level check either passes or raises
// DataAssetError too.

#include "engine/anim/AnimationClip.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "game/gameplay/MapSettingLimits.h"
#include "game/gameplay/MapSettingLoader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

// A few names of each kind resolve, as in the shipped settings; any other name is unknown.
const rr::AssetLookup& Lookup() {
    // Built on the first call and kept, so every input the fuzzer tries in this process shares one
    // lookup and the clips and texts are made only once.
    static const rr::AssetLookup lookup = [] {
        rr::AssetLookup l;
        // 441 mono samples at 44100 Hz make a silent clip of 0.01 s. It is static, like the two
        // maps below, so the lambdas stored in the lookup use it without capturing and it outlives
        // this initialiser.
        static const auto music = engine::AudioClip::FromPcm("GreensleevesMusic", std::vector<float>(441, 0.0f), 1, 44100);
        // One level has a full row, one has no rows and one has a row of just two cells, so the
        // level check is given complete, empty and cut-short text.
        static const std::map<std::string, std::shared_ptr<const engine::TextAsset>> texts = {
            {"GreensleevesLevel", std::make_shared<engine::TextAsset>(
                                      "GreensleevesLevel",
                                      "header\n0\t\t0.5\t0\t0\t0\t0\t0\t0\tB\tFlatPlatform\t0\t0\tMusicNote\t0.1\t0\t0.1\t1\t"
                                      "Landing\t1\tRunStart\t1\tRunLoop\t1\tRunEnd\t1\tJumpOff\t1\tAirBegin\t1\tAirLoop\t1\tDie")},
            {"Empty", std::make_shared<engine::TextAsset>("Empty", "header")},
            {"Broken", std::make_shared<engine::TextAsset>("Broken", "header\n0\t1")},
        };
        static const std::map<std::string, rr::AnimationClipRef> clips = [] {
            std::map<std::string, rr::AnimationClipRef> m;
            float length = 0.0f;  // a clip of no length among them
            for (const char* name : {"VictoryHop", "Idle", "DieInAir", "DieLeft", "DieRight", "DieWall", "BeforeWinStart",
                                     "BeforeWinLoop", "BeforeWinEnd", "VictoryCheer", "VictorySpin"}) {
                m[name] = std::make_shared<engine::AnimationClip>(name, length);
                // Each clip is 0.75 longer than the one before: VictoryHop has 0, Idle 0.75, and
                // so on up to VictorySpin with 7.5.
                length += 0.75f;
            }
            return m;
        }();
        l.audioClip = [](const std::string& name) { return name == music->name() ? music : nullptr; };
        l.textAsset = [](const std::string& name) -> std::shared_ptr<const engine::TextAsset> {
            const auto it = texts.find(name);
            return it == texts.end() ? nullptr : it->second;
        };
        l.animationClip = [](const std::string& name) -> rr::AnimationClipRef {
            const auto it = clips.find(name);
            return it == clips.end() ? nullptr : it->second;
        };
        return l;
    }();
    return lookup;
}

// Aborts instead of throwing, so no catch clause in this target can swallow a failed check and the
// fuzzer records the input as a crash.
void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckPlaceable(const rr::MapSetting& s) {
    // The limits table pairs a member pointer with its range, so a row added there is checked here
    // with no further change.
    for (const auto& limit : rr::MapSettingLimits::kFloats) {
        const float v = s.*limit.field;
        Check(std::isfinite(v) && v >= limit.min && v <= limit.max);
    }
    for (const auto& limit : rr::MapSettingLimits::kInts) Check(s.*limit.field >= limit.min && s.*limit.field <= limit.max);
    Check(s.starPositions.size() <= rr::MapSettingLimits::kMaxStarPositions);
    for (std::size_t i = 0; i < s.starPositions.size(); ++i) {
        const rr::MusicStarPosition& star = s.starPositions[i];
        // A NaN percent fails these comparisons too. The lowest note index allowed is -1.
        Check(star.percent >= 0.0f && star.percent <= 1.0f && star.noteIndex >= -1);
        // Stars must not go backwards, though equal places are allowed: 0.2, 0.2, 0.5 passes and
        // 0.5, 0.2 aborts.
        if (i > 0) Check(star.percent >= s.starPositions[i - 1].percent);
    }
    for (const auto* chain : {&s.defaultDieAnim, &s.leftDieAnim, &s.rightDieAnim, &s.wallDieAnim,
                              &s.beforeWinAnimChainStart, &s.beforeWinAnimChainLoop, &s.beforeWinAnimChainEnd,
                              &s.winAnimChain}) {
        Check(chain->size() <= 64);
        const float length = s.ChainLength(*chain);  // throws on a missing clip: a broken invariant
        Check(std::isfinite(length) && length >= 0.0f);
    }
    const float speed = s.AnimSpeedFactor();
    Check(std::isfinite(speed) && speed > 0.0f);
    Check(std::isfinite(s.TrackDepth(3600.0f)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rr::MapSetting setting;
    try {
        // Only DataAssetError counts as a refusal; any other exception leaves this function
        // uncaught and ends the run as a crash.
        setting = rr::MapSettingLoader::LoadMapSetting(text, "Fuzzed", Lookup());
    } catch (const rr::DataAssetError&) {
        return 0;
    }
    try {
        // Has its own try block because even a DataAssetError is a failure at this point: the
        // setting has already been accepted, so whatever the checks throw must abort.
        CheckPlaceable(setting);
    } catch (...) {
        std::abort();
    }
    try {
        // Runs last, on a setting already known to be placeable. Here a DataAssetError is a valid
        // outcome again.
        rr::MapSettingLoader::RequireLevelAssets(setting);
    } catch (const rr::DataAssetError&) {
    }
    return 0;
}
