#pragma once
// AssetStore: the game's shipped assets, loaded asynchronously from archives.
//
// An archive is a folder <streaming assets>/AssetBundle/Android/<archive path>/ (AssetArchive.h
// has the rule for the kind and name of each file). Loading goes in two steps, both asynchronous:
//   auto archive = store.LoadArchive("prefabs/mapelements/platform");   // lists the folder
//   engine::WaitUntil listed = archive->untilDone();  // named: GCC 12 may destroy an awaited
//   co_await listed;                                  // temporary twice
//   auto templates = store.LoadAllAssets<GameObject>(*archive->archive());
//   engine::WaitUntil loaded = templates->untilDone();
//   co_await loaded;
//   for (const auto& [name, asset] : templates->results()) ...
// Files are read and decoded (audio, PNG, JSON parse) on a worker thread; the results are handed
// to the main thread through the MainThreadQueue and complete the request there (object templates
// are built there too, through components()). The worker shares nothing with the main thread but
// that queue: it gets copies of what it needs and posts what it made.
// Asset kinds: GameObject (object templates), AnimationClip, Sprite, AudioClip, TextAsset.
// Loading two archives gives both sets of assets; when names repeat, the caller decides which wins.
// Does not: cache or unload assets, watch files, or read packed archive files.

#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetRequest.h"
#include "engine/core/ComponentRegistry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MainThreadQueue;

class AssetStore {
public:
    /// The store of the archives under `streamingAssetsPath`. Finished work goes to `queue`, which
    /// must outlive the store and be drained on the main thread (the engine's is, every frame).
    AssetStore(std::filesystem::path streamingAssetsPath, MainThreadQueue& queue);
    /// Waits for the reads still running; their results are dropped.
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    /// The folder of an archive path.
    std::filesystem::path ArchiveFolder(std::string_view archivePath) const;

    /// Lists the archive's folder. A missing folder, or a path that is empty, absolute or holds
    /// "." or ".." parts, fails the request with an error naming the archive.
    std::shared_ptr<ArchiveRequest> LoadArchive(std::string archivePath);

    /// Reads and decodes every asset of kind T of a loaded archive (T: GameObject, AnimationClip,
    /// Sprite, AudioClip or TextAsset). A file that fails is named in the error; the others are
    /// still loaded. An archive with no asset of the kind gives an empty result, in the next frame.
    template <class T>
    std::shared_ptr<AssetsRequest<T>> LoadAllAssets(const AssetArchive& archive);

    /// The largest file ReadFile reads.
    static constexpr std::uintmax_t kMaxReadFileBytes = 64u << 20;
    /// Reads a whole file, anywhere (not only in an archive), on a worker. A missing or unreadable
    /// file, a folder, or a file over kMaxReadFileBytes fails the request with an error naming it.
    std::shared_ptr<FileRequest> ReadFile(std::filesystem::path path);

    /// How object templates make components. Empty at first: whoever loads templates registers
    /// the kinds they hold (RegisterEngineComponents, engine/EngineComponents.h, and the game's).
    ComponentRegistry& components() { return *registry_; }
    /// Blocks until every read started so far has handed its results to the queue (they complete
    /// at its next drain). For tools and tests.
    void WaitForWorkers();

private:
    // Starts `work` on a worker thread; if no thread can be made, `failed` runs on the main thread
    // at the next drain with the reason.
    /// Workers one LoadAllAssets shares its files among.
    static constexpr std::size_t kMaxWorkersPerRequest = 4;

    /// Finishes the request, if it is still wanted and not done, with an error: what a request's
    /// failure paths share.
    static std::function<void(std::string)> FailureOf(std::weak_ptr<AssetRequest> request);

    void RunOnWorker(std::function<void()> work, std::function<void(std::string)> failed);
    void ReapWorkers();

    std::filesystem::path archivesRoot_;
    MainThreadQueue& queue_;
    std::shared_ptr<ComponentRegistry> registry_;
    std::vector<std::future<void>> workers_;
};

extern template std::shared_ptr<AssetsRequest<GameObject>> AssetStore::LoadAllAssets<GameObject>(const AssetArchive&);
extern template std::shared_ptr<AssetsRequest<AnimationClip>> AssetStore::LoadAllAssets<AnimationClip>(const AssetArchive&);
extern template std::shared_ptr<AssetsRequest<Sprite>> AssetStore::LoadAllAssets<Sprite>(const AssetArchive&);
extern template std::shared_ptr<AssetsRequest<AudioClip>> AssetStore::LoadAllAssets<AudioClip>(const AssetArchive&);
extern template std::shared_ptr<AssetsRequest<TextAsset>> AssetStore::LoadAllAssets<TextAsset>(const AssetArchive&);

}  // namespace engine
