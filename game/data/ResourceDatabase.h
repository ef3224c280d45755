#pragma once
// ResourceDatabase<T>: a loading step that loads the asset archives of ResourcePaths() from the
// streaming-assets folder, in order, and indexes their assets of kind T by name, so that the game
// can fetch a JSON file, an object template, a sprite, a map setting or an animation clip by name.
// Names are case-sensitive; when two archives (or two assets) carry the same name, the one loaded
// last wins. Loaded once, kept for the run.
// - An archive that cannot be loaded is the error "Failed to load Asset Bundle" (with the store's
//   reason on the next line): the routine ends there, the database stays partly filled and its
//   step never completes.
// - An asset of an archive that cannot be read is an error line naming its file; the others are
//   kept and the step goes on (a caller asking for the bad one gets none, as for a missing asset).

#include "engine/assets/AssetRequest.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/app/IDependency.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rr {

namespace detail {

/// How a database holds its assets: the asset store's handle for the kinds it loads, a shared
/// read-only record for the kinds the game makes itself (map settings).
template <class T>
inline constexpr bool kStoreKind =
    std::is_same_v<T, engine::GameObject> || std::is_same_v<T, engine::AnimationClip> ||
    std::is_same_v<T, engine::Sprite> || std::is_same_v<T, engine::AudioClip> || std::is_same_v<T, engine::TextAsset>;

template <class T, bool = kStoreKind<T>>
struct ResourceHandle {
    using type = std::shared_ptr<const T>;
};
template <class T>
struct ResourceHandle<T, true> {
    using type = engine::AssetHandle<T>;
};

/// The archive's file path: the streaming-assets folder, "AssetBundle", "Android" and the path.
std::string ArchiveFilePath(const engine::Engine& engine, const std::string& archivePath);
/// Starts loading the archive at `archivePath`, logging where it comes from.
std::shared_ptr<engine::ArchiveRequest> StartArchive(engine::Engine& engine, const std::string& archivePath);
/// Once the request is done: whether the archive loaded; when not, logs why.
bool ArchiveLoaded(const engine::ArchiveRequest& archive);
/// One grey text with a line "Loaded <name>" per asset.
void LogLoaded(const std::vector<std::string>& names);

}  // namespace detail

template <class T>
class ResourceDatabase : public engine::Component, public IDependency {
public:
    using Asset = typename detail::ResourceHandle<T>::type;

    /// Asset name to asset.
    std::map<std::string, Asset> database;

    /// Starts LoadResources as a timed routine.
    void DoStuff(OnCompleted onCompleted) override { StartCoroutine(LoadResources(std::move(onCompleted))); }
    /// The archive paths under AssetBundle/Android, in loading order.
    virtual std::vector<std::string> ResourcePaths() const = 0;
    /// The asset of that name, or an empty handle.
    virtual Asset GetResource(const std::string& id) const {
        const auto it = database.find(id);
        return it == database.end() ? Asset{} : it->second;
    }
    /// Loads every archive in order, then calls onCompleted(*this); see the class comment for failures.
    virtual engine::Routine LoadResources(OnCompleted onCompleted);

    /// Whether every archive has been loaded.
    bool loaded() const { return _loaded; }

protected:
    ResourceDatabase() = default;
    ResourceDatabase(const ResourceDatabase&) = default;

    /// For a database that loads in its own way: marks it loaded and calls back.
    void FinishLoading(const OnCompleted& onCompleted) {
        _loaded = true;
        onCompleted(*this);
    }

private:
    engine::Routine LoadFromStore(OnCompleted onCompleted);

    bool _loaded = false;
};

template <class T>
engine::Routine ResourceDatabase<T>::LoadResources(OnCompleted onCompleted) {
    if constexpr (detail::kStoreKind<T>) {
        engine::Routine fromStore = LoadFromStore(std::move(onCompleted));
        co_await fromStore;
    } else {
        // A kind the asset store does not load (map settings) has its own LoadResources.
        engine::Log::Error(std::string(typeName()) + " cannot load its assets from archives");
        co_return;
    }
}

template <class T>
engine::Routine ResourceDatabase<T>::LoadFromStore(OnCompleted onCompleted) {
    engine::AssetStore& store = gameObject().engine().assets();
    for (const std::string& path : ResourcePaths()) {
        const std::shared_ptr<engine::ArchiveRequest> archive = detail::StartArchive(gameObject().engine(), path);
        // Waits are named: GCC 12 may destroy a temporary awaited object twice.
        engine::WaitUntil archiveLoaded = archive->untilDone();
        co_await archiveLoaded;
        if (!detail::ArchiveLoaded(*archive)) co_return;
        const auto assets = store.template LoadAllAssets<T>(*archive->archive());
        engine::WaitUntil assetsLoaded = assets->untilDone();
        co_await assetsLoaded;
        if (!assets->error().empty()) engine::Log::Error(assets->error());
        std::vector<std::string> names;
        for (const auto& loaded : assets->results()) {
            database[loaded.name] = loaded.asset;
            names.push_back(loaded.name);
        }
        detail::LogLoaded(names);
    }
    FinishLoading(onCompleted);
}

}  // namespace rr
