#pragma once
// ResourceRequest: one download of the remote resources layer, a web request (engine/net) whose
// finished bytes can be taken as a texture (a PNG, decoded once) or as one of our asset bundles.
// What it holds is freed by the resource loader manager: Dispose() ends the request and drops
// the bytes, the texture and the bundle.
// Does not: decode audio (no remote audio is played; the free routines go by the URL alone),
// retry or cache itself (DownloadFileUtil and ResourceLoaderManager do).

#include "engine/assets/Sprite.h"
#include "engine/net/WebRequest.h"
#include "game/resources/AssetBundle.h"

#include <memory>
#include <optional>
#include <string>

namespace rr {

class ResourceRequest {
public:
    explicit ResourceRequest(std::string url, engine::net::WebRequestOptions options = {});

    /// Starts the download on the engine's worker thread.
    void Send();
    void Abort();

    const std::string& url() const { return url_; }
    bool isDone() const;
    float progress() const;
    /// The request's error text, or the reason it was disposed of; empty for a good download.
    const std::string& error() const;
    const std::string& bytes() const;

    /// The bytes as a picture, decoded on first use; null when they are not a good PNG (see
    /// textureError()) or the request has not succeeded.
    std::shared_ptr<const engine::Sprite> texture();
    const std::string& textureError() const { return textureError_; }
    /// The texture already decoded, without decoding it.
    const std::shared_ptr<const engine::Sprite>& loadedTexture() const { return texture_; }
    void DestroyTexture() { texture_.reset(); }

    /// The bytes as an asset bundle when they are one (read once), else null.
    AssetBundle* assetBundle();
    /// The bundle already read, without reading it.
    AssetBundle* loadedBundle() { return bundle_ ? &*bundle_ : nullptr; }
    void UnloadBundle(bool unloadAllLoadedObjects);

    /// Ends the request and frees what it holds.
    void Dispose();
    bool disposed() const { return disposed_; }

private:
    std::string url_;
    std::unique_ptr<engine::net::WebRequest> request_;
    std::shared_ptr<const engine::Sprite> texture_;
    std::string textureError_;
    std::optional<AssetBundle> bundle_;
    bool bundleTried_ = false;
    bool disposed_ = false;
    std::string disposedError_;
};

}  // namespace rr
