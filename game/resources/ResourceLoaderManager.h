#pragma once
// ResourceLoaderManager: the memory caches of remote pictures, keyed by URL (finished requests,
// textures, sprites, and the sprite callbacks of downloads in progress), the sprites made from
// downloaded textures, an optional PNG copy of a picture in the player-data folder, and the
// routines that free all of it. One process-wide instance (Singleton); main thread only.
// Downloads go through DownloadFileUtil. Bytes that are not a picture are a failed download:
// logged as an error, cached nowhere.
// Does not: evict on its own (FreeMemory and the other free routines do, when asked), or limit
// the caches' size.

#include "game/core/Singleton.h"
#include "game/resources/RemoteSprite.h"
#include "game/resources/ResourceRequest.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rr {

class ResourceLoaderManager : public Singleton<ResourceLoaderManager> {
public:
    using Request = std::shared_ptr<ResourceRequest>;
    using Texture = std::shared_ptr<const engine::Sprite>;
    using SpriteRef = std::shared_ptr<const RemoteSprite>;
    using TextureCallback = std::function<void(Texture)>;
    using SpriteCallback = std::function<void(SpriteRef)>;
    using ErrorCallback = std::function<void()>;

    /// The cached request of `url` when it has no error text; else null.
    Request GetWWW(const std::string& url) const;
    /// Caches `w` when it exists and has no error text.
    void AddWWW(const std::string& key, Request w);
    void ClearWWW(const std::string& url);
    std::map<std::string, Request>& GetLoader() { return dicResourceLoader; }

    /// The texture of `url`: from the texture cache, a cached request, or a download (5 s stall
    /// timeout, cached, 3 retries, after `wait`). A failed download calls `error`; with
    /// `needRetry` it is first tried again `maxRetry` more times (logging "retry: N").
    void DownLoadTexture(const std::string& url, TextureCallback callback, ErrorCallback error = {},
                         bool needRetry = false, int maxRetry = 3, float wait = 0.0f);
    /// A square sprite of the texture's centred square. A URL already being fetched this way gets
    /// no callback; an empty URL nothing.
    void DownloadSprite(const std::string& url, SpriteCallback callback);
    /// A sprite of the whole texture; with `cacheLocal` the picture is read from, or else copied
    /// to, the cache file named after the URL's last segment.
    void DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal);

    /// The cache file's name: `file`, with ".png" appended unless it contains ".png".
    static std::string CacheFileName(const std::string& file);
    /// Writes the texture as a PNG to the cache file; false (logged) when it cannot.
    bool SaveToLocalCacheFile(const engine::Sprite& texture, const std::string& file) const;
    bool CheckExistCacheFile(const std::string& file) const;
    /// "file://" + the cache file's full path.
    std::string GetPathFileCache(const std::string& file) const;

    void FreeAudioAndAssetBundle();
    void DisposeWWW(const std::string& url, const Request& w);
    void FreeMemory();
    void RemoveTexture(const std::string& key);

    /// The prefix of the names NamePicture gives.
    static constexpr const char* kPictureNamePrefix = "remote:";
    /// Names a downloaded sprite's picture for the interface's images ("remote:" and the URL) and
    /// keeps it until FreeMemory; the game's sprite source finds it by that name.
    std::string NamePicture(const std::string& url, const SpriteRef& sprite);
    /// The picture of a name NamePicture gave; null for any other.
    Texture NamedPicture(const std::string& name) const;

    /// What the caches hold, for a developer's "cache stats".
    struct Stats {
        std::size_t requests = 0;
        std::size_t textures = 0;
        std::size_t sprites = 0;
        std::size_t waiting = 0;
    };
    Stats stats() const;

private:
    Texture TextureOf(const std::string& url, const Request& request);

    std::map<std::string, Request> dicResourceLoader;
    std::map<std::string, Texture> dicTextureLoader;
    std::map<std::string, SpriteRef> dicSpriteLoader;
    std::map<std::string, SpriteCallback> dicWait;
    std::map<std::string, Texture, std::less<>> namedPictures_;
};

}  // namespace rr
