// Any text given to the theme loader either loads or raises DataAssetError; a theme that loads has
// between one and 64 decoration tiles, each a template, and no particle that is not one.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/MapSettingLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

// The shipped theme's template names resolve; the templates live in one engine kept for the run.
const rr::AssetLookup& Lookup() {
    static engine::Engine engine{engine::EngineConfig{}};
    static std::map<std::string, engine::Ref<engine::GameObject>> templates;
    static const rr::AssetLookup lookup = [] {
        for (const char* name : {"MeadowTrees", "MeadowRocks", "MeadowHills", "MeadowNoteHitParticle",
                                 "MeadowLandingParticle", "MeadowJumpUpParticle"})
            templates[name] = &engine::GameObject::CreateTemplate(name);
        rr::AssetLookup l;
        l.objectTemplate = [](const std::string& name) -> engine::Ref<engine::GameObject> {
            const auto it = templates.find(name);
            return it == templates.end() ? nullptr : it->second;
        };
        return l;
    }();
    return lookup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rr::AssetLookup& lookup = Lookup();
    rr::ThemeSetting theme;
    try {
        theme = rr::MapSettingLoader::LoadThemeSetting(text, "Fuzzed", lookup);
    } catch (const rr::DataAssetError&) {
        return 0;
    }
    if (theme.Decorators.empty() || theme.Decorators.size() > 64) std::abort();
    for (const auto& tile : theme.Decorators)
        if (!tile || !tile->isTemplate()) std::abort();
    for (const auto* particle : {&theme.noteHitParticle, &theme.landingParticle, &theme.jumpUpParticle})
        if (*particle && !(*particle)->isTemplate()) std::abort();
    return 0;
}
