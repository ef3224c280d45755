#include "game/audio/SoundEffects.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <exception>
#include <filesystem>
#include <map>
#include <string>

namespace rr::sounds {

std::shared_ptr<const engine::AudioClip> SoundEffect(std::string_view name) {
    // By file: every engine of a process (the tests make many) reads the same shipped files.
    static std::map<std::filesystem::path, std::shared_ptr<const engine::AudioClip>> loaded;
    const std::filesystem::path file = engine::Engine::current().streamingAssetsPath() / "AssetBundle" / "Android" /
                                       "sounds" / (std::string(name) + ".ogg");
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    std::shared_ptr<const engine::AudioClip> clip;
    try {
        clip = engine::AudioClip::Load(file, engine::kOutputFrequency);  // resampled once if made at another rate
    } catch (const std::exception& e) {
        engine::Log::Warning("The sound \"" + std::string(name) + "\" cannot be played: " + e.what());
    }
    loaded.emplace(file, clip);
    return clip;
}

}  // namespace rr::sounds
