// Any bytes a download brings either decode as a picture or are refused with AssetError; a picture
// that decodes makes both kinds of remote sprite inside its bounds. The same bytes read as an asset
// bundle either load or raise AssetBundleError, and every entry of a bundle that loads is findable.

#include "engine/assets/Sprite.h"
#include "engine/core/AssetError.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/RemoteSprite.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto texture = engine::Sprite::DecodePng("fuzzed", {data, size});
        const auto square = rr::RemoteSprite::CentredSquare(texture);
        const int side = std::min(texture->width(), texture->height());
        if (square->width != side || square->picture->width() != side || square->picture->height() != side) std::abort();
        if (square->x < 0 || square->y < 0 || square->x + side > texture->width() || square->y + side > texture->height())
            std::abort();
        if (rr::RemoteSprite::Whole(texture)->width != texture->width()) std::abort();
    } catch (const engine::AssetError&) {
    }
    try {
        const auto bundle = rr::AssetBundle::Read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed");
        for (const auto& name : bundle.Names())
            if (!bundle.Find(name)) std::abort();
    } catch (const rr::AssetBundleError&) {
    }
    return 0;
}
