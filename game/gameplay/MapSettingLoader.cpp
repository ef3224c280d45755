#include "game/gameplay/MapSettingLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace rr {
namespace {

using nlohmann::json;

std::string WithArticle(const std::string& kind) {
    const bool vowel = !kind.empty() && std::string_view("aeiou").find(kind[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + kind;
}

// Reads the members of one asset's JSON object, naming the asset and member in every error.
class Members {
public:
    Members(const json& object, std::string what) : object_(object), what_(std::move(what)) {
        if (!object_.is_object()) Fail("is not a JSON object");
    }

    void Get(const char* key, bool& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) Fail(key, "must be true or false");
            out = v->get<bool>();
        }
    }
    void Get(const char* key, std::int32_t& out) const {
        if (const json* v = Find(key)) out = Int(*v, key);
    }
    void Get(const char* key, float& out) const {
        if (const json* v = Find(key)) out = Float(*v, key);
    }

    void Get(const char* key, std::vector<MusicStarPosition>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) Fail(key, "must be a list");
        out.clear();
        for (const json& entry : *v) {
            if (!entry.is_object()) Fail(key, "must hold objects with percent and noteIndex");
            MusicStarPosition star;
            if (auto it = entry.find("percent"); it != entry.end()) star.percent = Float(*it, key);
            if (auto it = entry.find("noteIndex"); it != entry.end()) star.noteIndex = Int(*it, key);
            out.push_back(star);
        }
    }

    template <class T, class Lookup>
    void GetAsset(const char* key, T& out, const Lookup& lookup, const char* kind) const {
        if (const json* v = Find(key)) out = Resolve(*v, key, lookup, kind);
    }

    template <class T, class Lookup>
    void GetAssets(const char* key, std::vector<T>& out, const Lookup& lookup, const char* kind) const {
        const json* v = Find(key);
        if (!v || v->is_null()) return;
        if (!v->is_array()) Fail(key, std::string("must be a list of ") + kind + " names");
        out.clear();
        for (const json& entry : *v) {
            T asset = Resolve(entry, key, lookup, kind);
            if (!asset) Fail(key, "has an empty entry");
            out.push_back(std::move(asset));
        }
    }

private:
    const json* Find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // A name, resolved; null for JSON null.
    template <class Lookup>
    auto Resolve(const json& v, const char* key, const Lookup& lookup, const char* kind) const
        -> decltype(lookup(std::string())) {
        if (v.is_null()) return {};
        if (!v.is_string()) Fail(key, "must be the name of " + WithArticle(kind));
        const std::string& assetName = v.get_ref<const std::string&>();
        decltype(lookup(std::string())) asset{};
        if (lookup) asset = lookup(assetName);
        if (!asset) Fail(key, "names " + WithArticle(kind) + " '" + assetName + "' that does not exist");
        return asset;
    }

    std::int32_t Int(const json& v, const char* key) const {
        if (!v.is_number_integer()) Fail(key, "must be a whole number");
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
                                   : (v.get<std::int64_t>() < kMin || v.get<std::int64_t>() > kMax))
            Fail(key, "is out of range");
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }

    float Float(const json& v, const char* key) const {
        if (!v.is_number()) Fail(key, "must be a number");
        const double value = v.get<double>();
        if (!std::isfinite(static_cast<float>(value))) Fail(key, "is out of range");
        return static_cast<float>(value);
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw DataAssetError(what_ + " " + problem); }
    [[noreturn]] void Fail(const char* key, const std::string& problem) const {
        throw DataAssetError(what_ + ": member \"" + key + "\" " + problem);
    }

    const json& object_;
    std::string what_;
};

json Parse(std::string_view text, const std::string& what) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw DataAssetError(what + " is not valid JSON: " + e.what());
    }
}

}  // namespace

MapSetting MapSettingLoader::LoadMapSetting(std::string_view jsonText, const std::string& name, const AssetLookup& assets) {
    return LoadMapSetting(Parse(jsonText, "map setting '" + name + "'"), name, assets);
}

MapSetting MapSettingLoader::LoadMapSetting(const json& object, const std::string& name, const AssetLookup& assets) {
    const Members in(object, "map setting '" + name + "'");
    MapSetting s;
    s.name = name;
    in.Get("kEnableDebug", s.kEnableDebug);
    in.GetAsset("music", s.music, assets.audioClip, "audio clip");
    in.GetAsset("songData", s.songData, assets.textAsset, "text asset");
    in.Get("scoreOnHitANote", s.scoreOnHitANote);
    in.Get("scoreOnCompleteAPlatform", s.scoreOnCompleteAPlatform);
    in.Get("starPositions", s.starPositions);
    in.Get("kLengthFactor", s.kLengthFactor);
    in.Get("kDefaultLengthFactor", s.kDefaultLengthFactor);
    in.Get("kPaddingTimeLengthForLongPlatform", s.kPaddingTimeLengthForLongPlatform);
    in.Get("kPaddingTimeLengthForShortPlatform", s.kPaddingTimeLengthForShortPlatform);
    in.Get("kStartTimePadding", s.kStartTimePadding);
    in.Get("kMaxEndTimePadding", s.kMaxEndTimePadding);
    in.Get("kPaddingTimeAfterEnd", s.kPaddingTimeAfterEnd);
    in.Get("kMapPlatformBufferCount", s.kMapPlatformBufferCount);
    in.Get("kMapDecoratorPreloadCount", s.kMapDecoratorPreloadCount);
    in.Get("kDelayBeforeRetrievePlatform", s.kDelayBeforeRetrievePlatform);
    in.Get("kMapPlatformLoadNextThreshold", s.kMapPlatformLoadNextThreshold);
    in.Get("kMapPlatformAppearAnimDistance", s.kMapPlatformAppearAnimDistance);
    in.Get("kMapPlatformAppearAnimDuration", s.kMapPlatformAppearAnimDuration);
    in.Get("kAllowErrorTime", s.kAllowErrorTime);
    in.Get("kAdditionalInvincibleTime", s.kAdditionalInvincibleTime);
    in.Get("kGravityAcceleration", s.kGravityAcceleration);
    in.Get("kBiasedGravityAcceleration", s.kBiasedGravityAcceleration);
    in.Get("kMaxBlendingAnimDuration", s.kMaxBlendingAnimDuration);
    const auto& clips = assets.animationClip;
    in.GetAssets("defaultDieAnim", s.defaultDieAnim, clips, "animation clip");
    in.GetAssets("leftDieAnim", s.leftDieAnim, clips, "animation clip");
    in.GetAssets("rightDieAnim", s.rightDieAnim, clips, "animation clip");
    in.GetAssets("wallDieAnim", s.wallDieAnim, clips, "animation clip");
    in.GetAssets("beforeWinAnimChainStart", s.beforeWinAnimChainStart, clips, "animation clip");
    in.GetAssets("beforeWinAnimChainLoop", s.beforeWinAnimChainLoop, clips, "animation clip");
    in.GetAssets("beforeWinAnimChainEnd", s.beforeWinAnimChainEnd, clips, "animation clip");
    in.GetAssets("winAnimChain", s.winAnimChain, clips, "animation clip");
    in.Get("maxWinAnimPlayTime", s.maxWinAnimPlayTime);
    in.GetAsset("idleAnim", s.idleAnim, clips, "animation clip");
    return s;
}

ThemeSetting MapSettingLoader::LoadThemeSetting(std::string_view jsonText, const std::string& name, const AssetLookup& assets) {
    return LoadThemeSetting(Parse(jsonText, "theme '" + name + "'"), name, assets);
}

ThemeSetting MapSettingLoader::LoadShippedTheme(const std::filesystem::path& streamingAssets, const std::string& name,
                                               const AssetLookup& assets) {
    const std::filesystem::path file = streamingAssets / "AssetBundle" / "Android" / "themes" / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": no theme there");
    std::ostringstream text;
    text << in.rdbuf();
    return LoadThemeSetting(std::string_view(text.str()), name, assets);
}

ThemeSetting MapSettingLoader::LoadThemeSetting(const json& object, const std::string& name, const AssetLookup& assets) {
    const Members in(object, "theme '" + name + "'");
    ThemeSetting t;
    t.name = name;
    const auto& templates = assets.objectTemplate;
    in.GetAssets("Decorators", t.Decorators, templates, "object template");
    in.GetAsset("noteHitParticle", t.noteHitParticle, templates, "object template");
    in.GetAsset("landingParticle", t.landingParticle, templates, "object template");
    in.GetAsset("jumpUpParticle", t.jumpUpParticle, templates, "object template");
    return t;
}

}  // namespace rr
