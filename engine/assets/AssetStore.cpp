/*
 * Turns each load call into a request that is finished later on the main thread. A load builds its
 * request, copies what the work needs into a lambda and gives that to RunOnWorker; the worker
 * thread reads and decodes, then posts a callback to queue_ that fills in the request and calls
 * Finish. Callbacks hold the request weakly, so one its caller has dropped is skipped.
 * LoadAllAssets adds a gathering step, because several workers share one request. workers_ has no
 * lock and changes with each load that starts a thread, so loads and WaitForWorkers belong on one
 * thread.
 */
#include "engine/assets/AssetStore.h"

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDecoders.h"
#include "engine/core/AssetError.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

// The last branch takes every type not named above it, so a new asset kind needs its own branch or
// it would be loaded as Text.
template <class T>
constexpr AssetKind KindOf() {
    if constexpr (std::is_same_v<T, GameObject>) return AssetKind::ObjectTemplate;
    else if constexpr (std::is_same_v<T, AnimationClip>) return AssetKind::AnimationClip;
    else if constexpr (std::is_same_v<T, Sprite>) return AssetKind::Sprite;
    else if constexpr (std::is_same_v<T, AudioClip>) return AssetKind::AudioClip;
    else return AssetKind::Text;
}

// Object templates and animation clips fall into the last branch with text assets and share their
// limit.
template <class T>
constexpr std::uintmax_t MaxBytesOf() {
    if constexpr (std::is_same_v<T, AudioClip>) return AudioClip::kMaxFileBytes;
    else if constexpr (std::is_same_v<T, Sprite>) return Sprite::kMaxFileBytes;
    else return asset_detail::kMaxTextFileBytes;
}

// One file for the worker: copies only, nothing shared.
struct FileJob {
    std::string name;
    std::filesystem::path file;
    bool dropByteOrderMark = false;  // a text asset of a .json or .txt file
};

// What the worker made of one file. Templates travel as parsed JSON and are built on the main thread.
template <class T>
struct Decoded {
    using Value = std::conditional_t<std::is_same_v<T, GameObject>, nlohmann::json, AssetHandle<T>>;
    std::string name;
    std::string source;  // the file, for messages
    Value value{};
    std::string error;   // non-empty: the file failed, and this names it
};

// The span borrows the string's buffer: it is valid only while that string lives unchanged.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Runs on a worker. Standard exceptions are caught here and travel back as text in Decoded::error,
// so one bad file does not stop the rest of its slice.
template <class T>
Decoded<T> DecodeFile(const FileJob& job) {
    Decoded<T> out;
    out.name = job.name;
    out.source = job.file.string();
    try {
        // T picks the size limit at compile time; the kind-specific decoding below starts from the
        // same whole-file string.
        std::string bytes = asset_detail::ReadAssetFile(job.file, MaxBytesOf<T>());
        if constexpr (std::is_same_v<T, GameObject>) {
            out.value = asset_detail::ParseJson(bytes);
        } else if constexpr (std::is_same_v<T, AnimationClip>) {
            out.value = asset_detail::DecodeAnimationClip(job.name, bytes);
        } else if constexpr (std::is_same_v<T, Sprite>) {
            out.value = Sprite::DecodePng(job.name, AsBytes(bytes));
        } else if constexpr (std::is_same_v<T, AudioClip>) {
            // Songs decode when a source first takes them, so loading an archive of songs is quick.
            out.value = AudioClip::DecodeOnDemand(job.name, std::vector<std::uint8_t>(AsBytes(bytes).begin(), AsBytes(bytes).end()));
        } else {
            out.value = asset_detail::DecodeText(job.name, std::move(bytes), job.dropByteOrderMark);
        }
    } catch (const std::exception& e) {
        out.error = out.source + ": " + e.what();
    }
    return out;
}

std::string_view Plural(AssetKind kind) {
    switch (kind) {
        case AssetKind::ObjectTemplate: return "object templates";
        case AssetKind::AnimationClip: return "animation clips";
        case AssetKind::Sprite: return "sprites";
        case AssetKind::AudioClip: return "audio clips";
        case AssetKind::Text: return "texts";
    }
    // Reached only by a value outside the enumerators, which the switch lets through.
    return "assets";
}

// The separator goes before a line, not after it: "a" and then "b" give "a\nb", with no newline at
// the end, and a single error stays one plain line.
void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
}

}  // namespace

// The registry is held by shared_ptr so that a completion callback still waiting in the queue can
// keep it alive after the store is gone.
AssetStore::AssetStore(std::filesystem::path streamingAssetsPath, MainThreadQueue& queue)
    : archivesRoot_(std::move(streamingAssetsPath) / "AssetBundle" / "Android"),
      queue_(queue),
      registry_(std::make_shared<ComponentRegistry>()) {}

// Workers post through a plain pointer to the queue, so they must have ended before the owner of
// the store may let the queue go.
AssetStore::~AssetStore() { WaitForWorkers(); }

// wait() returns once a worker's function has ended, and its posts are made inside that function.
// The requests still complete only when the queue is drained.
void AssetStore::WaitForWorkers() {
    for (std::future<void>& worker : workers_) worker.wait();
    workers_.clear();
}

// The path is not checked here. Joining an absolute path would replace archivesRoot_ altogether;
// LoadArchive runs CheckArchivePath before it calls this.
std::filesystem::path AssetStore::ArchiveFolder(std::string_view archivePath) const { return archivesRoot_ / archivePath; }

// Destroying a std::async future blocks until its thread has ended, so only futures that are
// already ready are erased; the zero timeout asks without waiting.
void AssetStore::ReapWorkers() {
    std::erase_if(workers_, [](std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

// `work` must catch its own errors: an exception that left it would be stored in the future, and
// nothing here calls get() to see it.
void AssetStore::RunOnWorker(std::function<void()> work, std::function<void(std::string)> failed) {
    ReapWorkers();
    try {
        // launch::async forces a real thread. The default policy may defer the work until someone
        // waits on the future, and then the request would not finish by itself.
        workers_.push_back(std::async(std::launch::async, std::move(work)));
    } catch (const std::system_error& e) {
        // Posted rather than called, so the caller has its request in hand before the request
        // turns done.
        queue_.Post([failed = std::move(failed), why = std::string(e.what())] { failed("cannot start a worker thread: " + why); });
    }
}

std::function<void(std::string)> AssetStore::FailureOf(std::weak_ptr<AssetRequest> request) {
    // The isDone test makes the first failure win: when two slices of one request cannot start,
    // the second call changes nothing.
    return [request = std::move(request)](std::string error) {
        if (auto r = request.lock(); r && !r->isDone()) r->Finish(std::move(error));
    };
}

std::shared_ptr<ArchiveRequest> AssetStore::LoadArchive(std::string archivePath) {
    auto request = std::make_shared<ArchiveRequest>("archive '" + archivePath + "'");
    std::weak_ptr<ArchiveRequest> weak = request;
    auto fail = FailureOf(weak);
    if (std::string bad = CheckArchivePath(archivePath); !bad.empty()) {
        // A bad path costs no thread, yet it fails through the queue like any other error, so the
        // request is never done on return.
        queue_.Post([fail, bad = std::move(bad)] { fail(bad); });
        return request;
    }
    std::filesystem::path folder = ArchiveFolder(archivePath);
    // The worker gets this pointer instead of `this`, so it touches no member of the store.
    MainThreadQueue* queue = &queue_;
    RunOnWorker(
        [weak, archivePath = std::move(archivePath), folder = std::move(folder), queue] {
            std::shared_ptr<const AssetArchive> archive;
            std::string error;
            try {
                archive = std::make_shared<const AssetArchive>(AssetArchive::Read(archivePath, folder));
            } catch (const std::exception& e) {
                error = e.what();
            }
            // mutable lets the callback move its captures out into the request; without it they
            // would be const and be copied.
            queue->Post([weak, archive = std::move(archive), error = std::move(error)]() mutable {
                auto r = weak.lock();
                if (!r) return;
                // On a failure `archive` is still null here, so the request ends with an error and
                // no archive.
                r->archive_ = std::move(archive);
                r->Finish(std::move(error));
            });
        },
        fail);
    return request;
}

std::shared_ptr<FileRequest> AssetStore::ReadFile(std::filesystem::path path) {
    auto request = std::make_shared<FileRequest>("file '" + path.string() + "'");
    std::weak_ptr<FileRequest> weak = request;
    auto fail = FailureOf(weak);
    MainThreadQueue* queue = &queue_;
    RunOnWorker(
        [weak, path = std::move(path), queue] {
            std::vector<std::uint8_t> bytes;
            std::string error;
            try {
                const std::string read = asset_detail::ReadAssetFile(path, kMaxReadFileBytes);
                bytes.assign(read.begin(), read.end());
            } catch (const std::exception& e) {
                // The path is put in front here so that the message names the file whatever the
                // exception says.
                error = path.string() + ": " + e.what();
            }
            queue->Post([weak, bytes = std::move(bytes), error = std::move(error)]() mutable {
                auto r = weak.lock();
                if (!r) return;
                r->bytes_ = std::move(bytes);
                r->Finish(std::move(error));
            });
        },
        fail);
    return request;
}

// `archive` is used only during this call: names and paths are copied into the jobs, so the caller
// may release the archive while the files load.
template <class T>
std::shared_ptr<AssetsRequest<T>> AssetStore::LoadAllAssets(const AssetArchive& archive) {
    constexpr AssetKind kind = KindOf<T>();
    auto request = std::make_shared<AssetsRequest<T>>(std::string(Plural(kind)) + " of archive '" + archive.path() + "'");
    std::weak_ptr<AssetsRequest<T>> weak = request;

    std::vector<FileJob> jobs;
    for (const AssetEntry& entry : archive.entries()) {
        if (entry.kind != kind) continue;
        // The flag is set for every kind, but only the text branch of DecodeFile looks at it.
        jobs.push_back({entry.name, archive.folder() / entry.fileName, !IsRawBytesFile(entry.fileName)});
    }

    // Runs on the main thread with everything the worker made.
    auto complete = [weak, registry = registry_](std::vector<Decoded<T>>& decoded) {
        auto r = weak.lock();
        if (!r || r->isDone()) return;  // nobody wants the results (no templates are made), or a worker failed to start
        std::string errors;
        for (Decoded<T>& d : decoded) {
            // A failed file adds a line and is skipped: with three files of which the second
            // fails, results_ gets two entries and the error one line.
            if (!d.error.empty()) {
                AppendLine(errors, d.error);
                continue;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                try {
                    // Templates are built here, not on the worker. A build that throws counts as
                    // one more failed file, and the loop goes on.
                    r->results_.push_back({d.name, Ref<GameObject>(BuildObjectTemplate(d.value, d.name, d.source, *registry))});
                } catch (const std::exception& e) {
                    AppendLine(errors, e.what());
                }
            } else {
                r->results_.push_back({d.name, std::move(d.value)});
            }
        }
        r->Finish(std::move(errors));
    };

    if (jobs.empty()) {
        // Even with nothing to load, completion goes through the queue, so callers see the same
        // order of events as for a full archive.
        queue_.Post([complete]() mutable {
            std::vector<Decoded<T>> none;
            complete(none);
        });
        return request;
    }

    // The files are shared out among a few workers (long songs take a while each). What they make
    // is gathered on the main thread, in the archive's order, before the request completes.
    struct Gathered {
        std::vector<Decoded<T>> decoded;
        std::size_t filesDone = 0;
        std::size_t slicesLeft = 0;
    };
    const std::size_t total = jobs.size();
    // hardware_concurrency may return 0 when it is unknown, hence the floor of 1. Ten files on
    // eight cores give min(10, 4, 8) = 4 slices.
    const std::size_t slices = std::min<std::size_t>({total, kMaxWorkersPerRequest,
                                                     std::max(1u, std::thread::hardware_concurrency())});
    auto gathered = std::make_shared<Gathered>();  // touched on the main thread only
    // One slot per file up front, so each result lands at its job's index whichever worker
    // finishes first.
    gathered->decoded.resize(total);
    gathered->slicesLeft = slices;
    MainThreadQueue* queue = &queue_;
    for (std::size_t slice = 0; slice < slices; ++slice) {
        std::vector<std::pair<std::size_t, FileJob>> mine;
        // Deals the files out in turn: for 10 files and 4 slices, slice 0 takes 0, 4 and 8, slice
        // 1 takes 1, 5 and 9, slice 2 takes 2 and 6, and slice 3 takes 3 and 7.
        for (std::size_t i = slice; i < total; i += slices) mine.emplace_back(i, jobs[i]);
        RunOnWorker(
            [mine = std::move(mine), weak, complete, queue, gathered, total] {
                for (const auto& item : mine) {
                    const std::size_t index = item.first;
                    // DecodeFile runs in the capture list, so on the worker, before Post is
                    // called. Only the finished value crosses to the main thread.
                    queue->Post([weak, gathered, total, index, d = DecodeFile<T>(item.second)]() mutable {
                        gathered->decoded[index] = std::move(d);
                        const std::size_t done = ++gathered->filesDone;
                        // The last file does not set the progress; progress() gives 1 once the
                        // request is done. After 3 of 10 files it is 0.3.
                        if (auto r = weak.lock(); r && done < total)
                            r->progress_ = static_cast<float>(done) / static_cast<float>(total);
                    });
                }
                // Posted after all the files of this slice, and relies on the queue running one
                // thread's posts in order. If a slice never starts, slicesLeft stays above 0 and
                // `complete` is not called; FailureOf finishes the request instead.
                queue->Post([complete, gathered]() mutable {
                    if (--gathered->slicesLeft == 0) complete(gathered->decoded);
                });
            },
            FailureOf(weak));
    }
    return request;
}

// The template's body is in this source file, so other files link to these instances. Each one
// pairs with an extern template line in the header, and a new kind needs both.
template std::shared_ptr<AssetsRequest<GameObject>> AssetStore::LoadAllAssets<GameObject>(const AssetArchive&);
template std::shared_ptr<AssetsRequest<AnimationClip>> AssetStore::LoadAllAssets<AnimationClip>(const AssetArchive&);
template std::shared_ptr<AssetsRequest<Sprite>> AssetStore::LoadAllAssets<Sprite>(const AssetArchive&);
template std::shared_ptr<AssetsRequest<AudioClip>> AssetStore::LoadAllAssets<AudioClip>(const AssetArchive&);
template std::shared_ptr<AssetsRequest<TextAsset>> AssetStore::LoadAllAssets<TextAsset>(const AssetArchive&);

// Made at the first call, so an engine that never asks for assets has no store.
AssetStore& Engine::assets() {
    if (!assets_) assets_ = AdoptModule(std::make_unique<AssetStore>(config_.streamingAssetsPath, mainThread_));
    return *assets_;
}

}  // namespace engine
