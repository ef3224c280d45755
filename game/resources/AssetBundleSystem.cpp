/*
 * Reads the shipped bundle into memory through a file request and answers lookups by name from it.
 * Awake settles the path, Start sends a request built from that path, and the completion handler
 * Loaded parses the bytes and raises the event with the outcome. Until a parse has succeeded
 * _assetBundle stays null, and both lookups give their empty answer.
 */
#include "game/resources/AssetBundleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rr {

void AssetBundleSystem::Awake() {
    if (_defaultAssetBundlePath.empty())
        _defaultAssetBundlePath = (engine::Application::streamingAssetsPath() / kBundlePath).string();
}

void AssetBundleSystem::Start() {
    engine::Log::Info("Loading Asset bundles ...");
    // Our own shipped file, not outside input: the path is the streaming-assets folder's.
    load_ = std::make_shared<engine::net::WebRequest>("file://" + _defaultAssetBundlePath);
    // Set before Send, so the handler is in place however soon the request completes.
    load_->SetCompleted([this](engine::net::WebRequest& request) { Loaded(request); });
    load_->Send();
}

void AssetBundleSystem::Loaded(engine::net::WebRequest& request) {
    std::string why = request.error();
    if (why.empty()) {
        try {
            _assetBundle = std::make_shared<AssetBundle>(AssetBundle::Read(request.bytes(), _defaultAssetBundlePath));
        } catch (const AssetBundleError& e) {
            why = e.what();
        }
    }
    // Reached by both failures: a request error, where nothing was parsed, and bytes that Read
    // refused.
    if (!_assetBundle) {
        engine::Log::Warning("AssetBundleSystem: " + why);
        engine::Log::Error("Failed to load Asset Bundle");
        OnAssetBundleLoaded.Invoke(false);
        return;
    }
    engine::Log::Info("Asset bundles loaded");
    OnAssetBundleLoaded.Invoke(true);
}

std::shared_ptr<const engine::Sprite> AssetBundleSystem::LoadTexture(const std::string& name) const {
    if (!_assetBundle) {
        engine::Log::Error("AssetBundleSystem: no bundle is loaded, so there is no texture \"" + name + "\"");
        return nullptr;
    }
    return _assetBundle->LoadTexture(name);
}

std::optional<std::string> AssetBundleSystem::LoadText(const std::string& name) const {
    return _assetBundle ? _assetBundle->LoadText(name) : std::nullopt;
}

}  // namespace rr
