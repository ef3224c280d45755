/*
 * Loads the map settings as a coroutine in stages, each waiting for what the next one needs: the
 * archive, its texts and audio, then the animation clips if a setting names one. Only after that
 * are the settings built, because the lookup given to MapSettingLoader resolves names against what
 * has already loaded. A setting that throws costs only itself, while an archive that fails ends
 * the routine before FinishLoading.
 */
#include "game/data/MapSettingDatabase.h"

#include "engine/assets/AssetArchive.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/io/JsonNesting.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/gameplay/MapSettingLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace rr {
namespace {

// The members of a map setting that name animation clips.
constexpr std::string_view kClipMembers[] = {"defaultDieAnim",          "leftDieAnim",          "rightDieAnim",
                                             "wallDieAnim",             "beforeWinAnimChainStart",
                                             "beforeWinAnimChainLoop",  "beforeWinAnimChainEnd", "winAnimChain",
                                             "idleAnim"};

// Ignores case, so "A.JSON" counts too. The lambda takes unsigned char because std::tolower is
// undefined for negative values.
bool EndsWithJson(std::string_view fileName) {
    if (fileName.size() < 5) return false;
    std::string end(fileName.substr(fileName.size() - 5));
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".json";
}

// Whether a map setting's text names any animation clip (then the clips must be loaded first).
bool NamesClips(const std::string& text) {
    if (engine::JsonNestingProblem(text)) return false;  // the loader refuses it, saying why
    // With exceptions off, bad text yields a discarded value, which is no object, so it answers
    // false here.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    // A null member or an empty array names nothing: "idleAnim": [] needs no clips, "idleAnim":
    // ["run"] does.
    return std::any_of(std::begin(kClipMembers), std::end(kClipMembers), [&](std::string_view member) {
        const auto it = json.find(member);
        return it != json.end() && !it->is_null() && !(it->is_array() && it->empty());
    });
}

}  // namespace

engine::Routine MapSettingDatabase::LoadResources(OnCompleted onCompleted) {
    engine::AssetStore& store = gameObject().engine().assets();
    for (const std::string& path : ResourcePaths()) {
        const std::shared_ptr<engine::ArchiveRequest> archive = detail::StartArchive(gameObject().engine(), path);
        // Waits are named: GCC 12 may destroy a temporary awaited object twice.
        engine::WaitUntil archiveLoaded = archive->untilDone();
        co_await archiveLoaded;
        if (!detail::ArchiveLoaded(*archive)) co_return;
        // The map settings are the archive's JSON texts; its other texts (the songs' notes) and its
        // audio are what they name.
        const auto texts = store.LoadAllAssets<engine::TextAsset>(*archive->archive());
        // Both requests are started before either is awaited, so the two loads can overlap.
        const auto audio = store.LoadAllAssets<engine::AudioClip>(*archive->archive());
        engine::WaitUntil textsLoaded = texts->untilDone();
        co_await textsLoaded;
        engine::WaitUntil audioLoaded = audio->untilDone();
        co_await audioLoaded;
        // The casts bring two different request types to one base pointer for the loop. An error
        // is only logged, and the assets that did load are still used.
        for (const auto* request : {static_cast<const engine::AssetRequest*>(texts.get()),
                                    static_cast<const engine::AssetRequest*>(audio.get())})
            if (!request->error().empty()) engine::Log::Error(request->error());

        std::vector<const engine::AssetEntry*> settings;
        bool needsClips = false;
        for (const engine::AssetEntry& entry : archive->archive()->entries()) {
            if (entry.kind != engine::AssetKind::Text || !EndsWithJson(entry.fileName)) continue;
            const auto text = texts->Find(entry.name);
            if (!text) continue;  // unreadable: already reported
            settings.push_back(&entry);
            // Once one setting names a clip, the short circuit spares parsing the remaining texts
            // here.
            needsClips = needsClips || NamesClips(text->text());
        }
        if (needsClips) {
            AnimationDatabase* clips = SingletonMono<AnimationDatabase>::Instance();
            // The wait also ends when there is no database, so loading does not hang; the clip
            // lookup below then returns null.
            engine::WaitUntil clipsLoaded{[clips = engine::Ref<AnimationDatabase>(clips)] { return !clips || clips->loaded(); }};
            co_await clipsLoaded;
        }

        AssetLookup lookup;
        // The requests are captured by value, so the lookup keeps its own handles to them.
        lookup.audioClip = [audio](const std::string& name) { return audio->Find(name); };
        lookup.textAsset = [texts](const std::string& name) { return texts->Find(name); };
        lookup.animationClip = [](const std::string& name) -> AnimationClipRef {
            const AnimationDatabase* clips = SingletonMono<AnimationDatabase>::Instance();
            return clips ? clips->GetResource(name) : nullptr;
        };
        std::vector<std::string> loaded;
        for (const engine::AssetEntry* entry : settings) {
            const std::string& name = entry->name;
            try {
                // The dereference relies on the first pass, which put an entry in `settings` only
                // after Find returned its text.
                MapSetting setting =
                    MapSettingLoader::LoadMapSetting(std::string_view(texts->Find(name)->text()), name, lookup);
                // Checked before the insertion, so a setting that fails here never enters the
                // database or the list of loaded names.
                MapSettingLoader::RequireLevelAssets(setting);
                database[name] = std::make_shared<const MapSetting>(std::move(setting));
                loaded.push_back(name);
            } catch (const std::exception& e) {
                engine::Log::Error("Map setting '" + name + "' (" + path + "/" + entry->fileName + ") is left out: " + e.what());
            }
        }
        detail::LogLoaded(loaded);
    }
    // Reached once all paths are done, even if every setting was left out.
    FinishLoading(onCompleted);
}

}  // namespace rr
