#pragma once
// AssetBundleSystem: loads the asset bundle shipped with the game, the streaming-assets file
// "AssetBundles/AssetBundles", when it starts: off the main thread (a file request), then on the
// main thread it keeps the bundle and raises OnAssetBundleLoaded(true), or logs "Failed to load
// Asset Bundle" (after a warning saying why) and raises OnAssetBundleLoaded(false).
// Features that ship offline pictures or texts read them by name from the loaded bundle.
// Does not: load other bundles, or reload one that changed.

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/net/WebRequest.h"
#include "game/resources/AssetBundle.h"

#include <memory>
#include <optional>
#include <string>

namespace rr {

class AssetBundleSystem : public engine::Component {
    RR_COMPONENT(AssetBundleSystem)

public:
    /// The bundle's file under the streaming-assets folder.
    static constexpr const char* kBundlePath = "AssetBundles/AssetBundles";

    engine::Event<bool> OnAssetBundleLoaded;
    std::string _defaultAssetBundlePath;  ///< set when the component wakes, unless already set

    /// The loaded bundle, or null (still loading, or it failed).
    AssetBundle* bundle() const { return _assetBundle.get(); }
    /// A texture of the loaded bundle by name; null (logged) when there is none.
    std::shared_ptr<const engine::Sprite> LoadTexture(const std::string& name) const;
    /// A JSON text of the loaded bundle by name.
    std::optional<std::string> LoadText(const std::string& name) const;

protected:
    void Awake() override;
    void Start() override;

private:
    void Loaded(engine::net::WebRequest& request);

    std::shared_ptr<engine::net::WebRequest> load_;
    std::shared_ptr<AssetBundle> _assetBundle;
};

}  // namespace rr
