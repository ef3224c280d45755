/*
 * Turns URLs into textures and sprites and keeps each stage in a map: finished requests, decoded
 * textures, and sprites cut from them. A sprite call looks in the sprite map and then asks
 * DownLoadTexture, which tries the texture map, a cached request and last DownloadFileUtil; the
 * callbacks fill the maps on the way back. DownloadFileUtil in turn reads and stores requests here
 * through GetWWW and AddWWW. The freeing methods empty the same maps, so a later call for a
 * dropped entry has to build it again.
 */
#include "game/resources/ResourceLoaderManager.h"

#include "engine/core/Log.h"
#include "engine/io/Png.h"
#include "game/resources/DownloadFileUtil.h"
#include "game/resources/FileUtilities.h"

#include <exception>
#include <vector>

namespace rr {
namespace {

constexpr float kTextureSecondTimeout = 5.0f;
// Retries inside one OnDownloadFile call, so up to four tries; DownLoadTexture's own maxRetry
// counts whole rounds of these.
constexpr int kTextureDownloadRetries = 3;

// The last segment of a URL, after '\' and '/'.
std::string LastSegment(const std::string& url) {
    // "a/b.png" gives "b.png", and "a/" gives an empty segment, which DownloadSpriteDefault will
    // not use as a cache name.
    const std::size_t cut = url.find_last_of("\\/");
    return cut == std::string::npos ? url : url.substr(cut + 1);
}

}  // namespace

ResourceLoaderManager::Request ResourceLoaderManager::GetWWW(const std::string& url) const {
    const auto it = dicResourceLoader.find(url);
    if (it == dicResourceLoader.end() || !it->second || !it->second->error().empty()) return nullptr;
    return it->second;
}

void ResourceLoaderManager::AddWWW(const std::string& key, Request w) {
    // A null or failed request is ignored and leaves an earlier entry for the key in place.
    if (w && w->error().empty()) dicResourceLoader[key] = std::move(w);
}

void ResourceLoaderManager::ClearWWW(const std::string& url) { dicResourceLoader.erase(url); }

ResourceLoaderManager::Texture ResourceLoaderManager::TextureOf(const std::string& url, const Request& request) {
    Texture texture = request->texture();
    if (!texture) {
        engine::Log::Error("ResourceLoaderManager: " + url + " is not a picture: " + request->textureError());
        // Otherwise DownloadFileUtil would find the same request in the cache and deliver it
        // again, and no retry would fetch new bytes.
        ClearWWW(url);
    }
    return texture;
}

void ResourceLoaderManager::DownLoadTexture(const std::string& url, TextureCallback callback, ErrorCallback error,
                                            bool needRetry, int maxRetry, float wait) {
    if (url.empty()) {
        if (error) error();
        return;
    }
    if (const auto it = dicTextureLoader.find(url); it != dicTextureLoader.end() && it->second) {
        if (callback) callback(it->second);
        return;
    }
    // A cached request that is no picture has been dropped by TextureOf, so control falls through
    // to a fresh download.
    if (const Request cached = GetWWW(url)) {
        if (Texture texture = TextureOf(url, cached)) {
            dicTextureLoader[url] = texture;
            if (callback) callback(texture);
            return;
        }
    }
    DownloadFileUtil::Instance()->OnDownloadFile(
        url,
        [this, url, callback, error, needRetry, maxRetry, wait](const Request& request) {
            if (request) {
                if (Texture texture = TextureOf(url, request)) {
                    dicTextureLoader[url] = texture;
                    if (callback) callback(texture);
                    return;
                }
            }
            // Covers both a failed download and bytes that are no picture. With maxRetry 2 there
            // are up to three rounds of four tries, twelve in all, and each round begins with the
            // caller's wait.
            if (needRetry && maxRetry > 0) {
                engine::Log::Error("retry: " + std::to_string(maxRetry - 1));
                DownLoadTexture(url, callback, error, needRetry, maxRetry - 1, wait);
                return;
            }
            if (error) error();
        },
        {}, kTextureSecondTimeout, true, kTextureDownloadRetries, wait);
}

void ResourceLoaderManager::DownloadSprite(const std::string& url, SpriteCallback callback) {
    if (url.empty()) return;
    if (const auto it = dicSpriteLoader.find(url); it != dicSpriteLoader.end() && it->second) {
        if (callback) callback(it->second);
        return;
    }
    // An entry in dicWait marks the URL as under way, so a second download is not started. An
    // empty callback makes an entry too, hence the test before it is called.
    if (dicWait.contains(url)) return;
    // Stored first, because DownLoadTexture runs its callback before returning when the texture is
    // already cached.
    dicWait[url] = std::move(callback);
    DownLoadTexture(
        url,
        [this, url](const Texture& texture) {
            const SpriteRef sprite = RemoteSprite::CentredSquare(texture);
            // Stored before the callback runs, so a call for the same URL from inside it is
            // answered from the map and not stopped by dicWait.
            dicSpriteLoader[url] = sprite;
            const SpriteCallback waiting = dicWait[url];
            if (waiting) waiting(sprite);
            dicWait.erase(url);
        },
        // A failed download lets a later call for the URL try again.
        [this, url] { dicWait.erase(url); });
}

void ResourceLoaderManager::DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal) {
    const std::string file = LastSegment(url);
    // The name is tested in the form it would be saved under. A refusal only turns the local copy
    // off; the picture is still downloaded.
    if (cacheLocal && (file.empty() || !FileUtilities::StaysInside(CacheFileName(file)))) {
        engine::Log::Warning("ResourceLoaderManager: " + url + " names no cache file; no copy is kept");
        cacheLocal = false;
    }
    std::string source = url;
    const bool fromDisk = cacheLocal && CheckExistCacheFile(file);
    if (fromDisk) source = GetPathFileCache(file);
    if (const auto it = dicSpriteLoader.find(source); it != dicSpriteLoader.end()) {
        if (it->second) {
            if (callback) callback(it->second);
            return;
        }
        dicSpriteLoader.erase(it);
    }
    DownLoadTexture(source, [this, source, file, callback, cacheLocal, fromDisk](const Texture& texture) {
        const SpriteRef sprite = RemoteSprite::Whole(texture);
        dicSpriteLoader[source] = sprite;
        // A picture that came from the cache file is not written back. The result is ignored, so a
        // failed save still delivers the sprite.
        if (cacheLocal && !fromDisk) SaveToLocalCacheFile(*texture, file);
        if (callback) callback(sprite);
    });
}

std::string ResourceLoaderManager::CacheFileName(const std::string& file) {
    // ".png" counts anywhere in the name: "icon" becomes "icon.png", while "icon.png" stays as it
    // is. Saving, checking and reading must all go through here to meet at the same file.
    return file.find(".png") == std::string::npos ? file + ".png" : file;
}

bool ResourceLoaderManager::SaveToLocalCacheFile(const engine::Sprite& texture, const std::string& file) const {
    // The file gets the decoded pixels encoded anew, not the bytes that were downloaded.
    engine::RgbaPixels pixels{texture.width(), texture.height(),
                              std::vector<std::uint8_t>(texture.pixels().begin(), texture.pixels().end())};
    std::string png;
    if (const std::string why = engine::EncodePng(pixels, png); !why.empty()) {
        engine::Log::Error("ResourceLoaderManager: cannot encode " + file + ": " + why);
        return false;
    }
    return FileUtilities::SaveFile(png, CacheFileName(file)).has_value();
}

bool ResourceLoaderManager::CheckExistCacheFile(const std::string& file) const {
    return FileUtilities::IsFileExist(CacheFileName(file));
}

std::string ResourceLoaderManager::GetPathFileCache(const std::string& file) const {
    // Must name the same place that FileUtilities gives a relative path, since
    // SaveToLocalCacheFile writes there.
    return "file://" + FileUtilities::GetWritableFolder() + "/" + CacheFileName(file);
}

void ResourceLoaderManager::FreeAudioAndAssetBundle() {
    // Erasing inside the loop would invalidate its iterator, so the keys are collected and erased
    // afterwards.
    std::vector<std::string> freed;
    for (const auto& [url, request] : dicResourceLoader) {
        if (!request || !request->error().empty()) continue;
        // Caught for each entry, so one failure does not stop the rest; the entry that threw stays
        // in the map.
        try {
            const bool heldBundle = request->assetBundle() != nullptr;
            if (heldBundle) request->UnloadBundle(true);
            if (heldBundle || url.find(".mp3") != std::string::npos) {
                request->Dispose();
                freed.push_back(url);
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unload Resource Exception:") + e.what());
        }
    }
    for (const std::string& url : freed) dicResourceLoader.erase(url);
}

void ResourceLoaderManager::DisposeWWW(const std::string& url, const Request& w) {
    try {
        if (w) {
            if (w->assetBundle())
                w->UnloadBundle(false);
            else
                w->DestroyTexture();
            w->Dispose();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Unload Resource Exception:" + url + " " + e.what());
    }
    // Outside the try block, so the entries go even when releasing the request threw.
    dicSpriteLoader.erase(url);
    dicTextureLoader.erase(url);
    dicResourceLoader.erase(url);
}

void ResourceLoaderManager::FreeMemory() {
    // Requests are released before the maps are cleared, as the map may hold the last reference.
    // dicWait is left alone, so a sprite download under way still finds its callback and fills the
    // maps again.
    for (const auto& [url, request] : dicResourceLoader) {
        if (!request) continue;
        try {
            request->UnloadBundle(true);
            request->DestroyTexture();
            request->Dispose();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unload Resource Exception:") + e.what());
        }
    }
    dicSpriteLoader.clear();
    dicTextureLoader.clear();
    dicResourceLoader.clear();
    // DisposeWWW and RemoveTexture leave these pictures in place.
    namedPictures_.clear();
}

void ResourceLoaderManager::RemoveTexture(const std::string& key) {
    const auto it = dicTextureLoader.find(key);
    if (it == dicTextureLoader.end()) return;
    if (!it->second) engine::Log::Error("Unload Resource Not Find");
    dicTextureLoader.erase(it);
    // The request goes with the texture; if it stayed, DownLoadTexture would go back to it instead
    // of downloading. The sprite map is not touched.
    if (const auto request = dicResourceLoader.find(key); request != dicResourceLoader.end()) {
        if (request->second) request->second->DestroyTexture();
        dicResourceLoader.erase(request);
    }
}

std::string ResourceLoaderManager::NamePicture(const std::string& url, const SpriteRef& sprite) {
    if (!sprite || !sprite->picture) return "";
    std::string name = kPictureNamePrefix + url;
    // The name depends on the URL alone, so naming the same URL again replaces the picture and
    // keeps the name. The map shares ownership, so the picture outlives its sprite.
    namedPictures_[name] = sprite->picture;
    return name;
}

ResourceLoaderManager::Texture ResourceLoaderManager::NamedPicture(const std::string& name) const {
    const auto it = namedPictures_.find(name);
    return it == namedPictures_.end() ? nullptr : it->second;
}

ResourceLoaderManager::Stats ResourceLoaderManager::stats() const {
    return {dicResourceLoader.size(), dicTextureLoader.size(), dicSpriteLoader.size(), dicWait.size()};
}

}  // namespace rr
