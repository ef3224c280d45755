#pragma once
// Requests of the asset store: what a caller holds while an archive or its assets load.
//
// A request is made on the main thread and completed there: the store's worker only reads and
// decodes, and hands its results back through the engine's MainThreadQueue, which the engine
// drains at the start of each frame. So isDone turns true during a frame, before that frame's
// Update and routines, and never between frames. A routine waits for one with
//   engine::WaitUntil done = request->untilDone();  // named: GCC 12 may destroy an awaited
//   co_await done;                                  // temporary twice
// A done request has either succeeded (error() empty) or failed (error() says why, one line per
// failed file, each naming it). Results come in asset-name order.
// Does not: cancel; dropping every reference to a request makes the store discard its results.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetArchive;
class AnimationClip;
class AudioClip;
class GameObject;
class Sprite;
class TextAsset;

/// The kinds of asset a store loads, and how a caller holds each: templates are objects the
/// engine owns (held by Ref), the others are immutable and shared.
template <class T>
struct AssetTraits;
template <>
struct AssetTraits<GameObject> {
    using Handle = Ref<GameObject>;
};
template <>
struct AssetTraits<AnimationClip> {
    using Handle = std::shared_ptr<const AnimationClip>;
};
template <>
struct AssetTraits<Sprite> {
    using Handle = std::shared_ptr<const Sprite>;
};
template <>
struct AssetTraits<AudioClip> {
    using Handle = std::shared_ptr<const AudioClip>;
};
template <>
struct AssetTraits<TextAsset> {
    using Handle = std::shared_ptr<const TextAsset>;
};
template <class T>
using AssetHandle = typename AssetTraits<T>::Handle;

template <class T>
struct LoadedAsset {
    std::string name;
    AssetHandle<T> asset;
};

class AssetRequest : public std::enable_shared_from_this<AssetRequest> {
public:
    explicit AssetRequest(std::string description) : description_(std::move(description)) {}
    virtual ~AssetRequest() = default;
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;

    bool isDone() const { return done_; }
    /// 0 to 1: the share of files read so far; 1 once done.
    float progress() const { return done_ ? 1.0f : progress_; }
    /// Empty unless the request failed.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    /// What is being loaded, for messages: "archive 'sprites/characteravatar'".
    const std::string& description() const { return description_; }

    /// An awaitable for routines that resumes once the request is done; it holds the request.
    WaitUntil untilDone() {
        return WaitUntil{[self = shared_from_this()] { return self->isDone(); }};
    }

private:
    friend class AssetStore;
    void Finish(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }

    std::string description_;
    std::string error_;
    float progress_ = 0.0f;
    bool done_ = false;
};

/// Loading an archive: its folder is listed and its files sorted into kinds.
class ArchiveRequest final : public AssetRequest {
public:
    using AssetRequest::AssetRequest;

    /// The archive once loaded; null before and after a failure.
    const std::shared_ptr<const AssetArchive>& archive() const { return archive_; }

private:
    friend class AssetStore;
    std::shared_ptr<const AssetArchive> archive_;
};

/// Reading one whole file (a content file, a downloaded copy, ...), as the platform's asynchronous
/// file request does.
class FileRequest final : public AssetRequest {
public:
    using AssetRequest::AssetRequest;

    /// The file's bytes once read; empty before and after a failure.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    friend class AssetStore;
    std::vector<std::uint8_t> bytes_;
};

/// Loading every asset of kind T of one archive.
template <class T>
class AssetsRequest final : public AssetRequest {
public:
    using AssetRequest::AssetRequest;

    /// The loaded assets, by name; after a failure, those that did load.
    const std::vector<LoadedAsset<T>>& results() const { return results_; }
    /// The last result of that name, or null.
    AssetHandle<T> Find(std::string_view name) const {
        for (auto it = results_.rbegin(); it != results_.rend(); ++it)
            if (it->name == name) return it->asset;
        return {};
    }

private:
    friend class AssetStore;
    std::vector<LoadedAsset<T>> results_;
};

}  // namespace engine
