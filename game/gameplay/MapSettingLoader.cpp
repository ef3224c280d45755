/*
 * Turns JSON text or an already parsed object into a map setting or a theme, swapping asset names
 * for assets through the caller's lookups. Text goes through Parse, then a Members reader pulls
 * each member by key into a record that starts with its defaults, so an absent member keeps its
 * default. The first bad value throws a DataAssetError naming the record, and the half-filled
 * record is dropped with it. A map setting may load without music or notes; RequireLevelAssets is
 * the separate check to run before a level is played from it.
 */
#include "game/gameplay/MapSettingLoader.h"

#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"
#include "engine/assets/TextAsset.h"
#include "game/gameplay/MapSettingLimits.h"
#include "game/song/SongFormatError.h"
#include "game/song/TextSongDataReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace rr {
namespace {

using nlohmann::json;

// Looks only at the first letter, and only in lower case: "audio clip" becomes "an audio clip",
// "text asset" becomes "a text asset".
std::string WithArticle(const std::string& kind) {
    const bool vowel = !kind.empty() && std::string_view("aeiou").find(kind[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + kind;
}

// More clips in a chain, or tiles in a theme, than any record needs: a list longer than this is a
// broken file.
constexpr std::size_t kMaxListedAssets = 64;

// Reads the members of one asset's JSON object, naming the asset and member in every error.
class Members {
public:
    // Keeps a reference to the object, not a copy, so the JSON must outlive this reader. The name
    // is stored before the body runs, so the failure here can already use it.
    Members(const json& object, std::string what) : object_(object), what_(std::move(what)) {
        if (!object_.is_object()) Fail("is not a JSON object");
    }

    void Get(const char* key, bool& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) Fail(key, "must be true or false");
            out = v->get<bool>();
        }
    }
    /// A number within [min, max]; anything else (not finite either) names the member and the range.
    template <class T>
    void Get(const char* key, T& out, T min, T max) const {
        // An absent member leaves `out` alone, but a JSON null is a present value and is refused
        // as not being a number.
        const json* v = Find(key);
        if (!v) return;
        T value{};
        if constexpr (std::is_same_v<T, float>) value = Float(*v, key);
        else value = Int(*v, key);
        // Both ends are allowed: with limits 3 to 60, 3.0 passes and 2.9 is refused. Written as a
        // negated "inside" test so that a value that compares false with everything would fail
        // too. `out` is assigned only after the check.
        if (!(value >= min && value <= max)) Fail(key, fmt::format("must be {} to {}, not {}", min, max, value));
        out = value;
    }

    void Get(const char* key, std::vector<MusicStarPosition>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) Fail(key, "must be a list");
        // Checked before the defaults are cleared. A list in the file replaces the default stars
        // as a whole, so an empty list leaves the setting with none.
        if (v->size() > MapSettingLimits::kMaxStarPositions)
            Fail(key, fmt::format("has {} stars, a level has {} at most", v->size(), MapSettingLimits::kMaxStarPositions));
        out.clear();
        for (const json& entry : *v) {
            if (!entry.is_object()) Fail(key, "must hold objects with percent and noteIndex");
            MusicStarPosition star;
            if (auto it = entry.find("percent"); it != entry.end()) star.percent = Float(*it, key);
            if (auto it = entry.find("noteIndex"); it != entry.end()) star.noteIndex = Int(*it, key);
            if (!(star.percent >= 0.0f && star.percent <= 1.0f))
                Fail(key, fmt::format("has a star at percent {}, outside 0 to 1", star.percent));
            // -1 stands for a star with no note index given; it is accepted here and left out of
            // the note order check below.
            if (star.noteIndex < -1) Fail(key, fmt::format("has a star at note index {}", star.noteIndex));
            // In ascending order, as the stars are earned: by share, and by note where one is given.
            for (const MusicStarPosition& before : out)
                if (star.percent < before.percent || (star.noteIndex != -1 && star.noteIndex < before.noteIndex))
                    Fail(key, "must be in ascending order");
            out.push_back(star);
        }
    }

    template <class T, class Lookup>
    void GetAsset(const char* key, T& out, const Lookup& lookup, const char* kind) const {
        // Here null is a valid value and sets the asset to null, whereas an absent member leaves
        // it as it was.
        if (const json* v = Find(key)) out = Resolve(*v, key, lookup, kind);
    }

    template <class T, class Lookup>
    void GetAssets(const char* key, std::vector<T>& out, const Lookup& lookup, const char* kind) const {
        const json* v = Find(key);
        // A null list counts as absent and keeps what `out` holds. Inside a list, null is an
        // error, because Resolve returns an empty asset for it and the loop below refuses that.
        if (!v || v->is_null()) return;
        if (!v->is_array()) Fail(key, std::string("must be a list of ") + kind + " names");
        if (v->size() > kMaxListedAssets)
            Fail(key, fmt::format("lists {} names, more than the {} a record may hold", v->size(), kMaxListedAssets));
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
        // A lookup that was not supplied is not called; the asset stays null and the name is
        // reported as not existing, just as when the lookup finds nothing.
        if (lookup) asset = lookup(assetName);
        if (!asset) Fail(key, "names " + WithArticle(kind) + " '" + assetName + "' that does not exist");
        return asset;
    }

    std::int32_t Int(const json& v, const char* key) const {
        // Goes by how the number is written: 3 is accepted, 3.0 is a floating-point value and is
        // refused.
        if (!v.is_number_integer()) Fail(key, "must be a whole number");
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        // Unsigned values are compared as unsigned first. Read as a signed 64-bit number,
        // 18446744073709551615 would come out as -1 and slip through the range test.
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
                                   : (v.get<std::int64_t>() < kMin || v.get<std::int64_t>() > kMax))
            Fail(key, "is out of range");
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }

    float Float(const json& v, const char* key) const {
        if (!v.is_number()) Fail(key, "must be a number");
        const double value = v.get<double>();
        // Tests the value after narrowing, since 1e39 is finite as a double but not as a float.
        if (!std::isfinite(static_cast<float>(value))) Fail(key, "is out of range");
        return static_cast<float>(value);
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw DataAssetError(what_ + " " + problem); }

public:
    // Public, unlike the overload without a key, so that a loader can report a rule of its own in
    // the same wording, as the theme loader does for its decorators.
    [[noreturn]] void Fail(const char* key, const std::string& problem) const {
        throw DataAssetError(what_ + ": member \"" + key + "\" " + problem);
    }

private:
    const json& object_;
    std::string what_;
};

json Parse(std::string_view text, const std::string& what) {
    // Nesting is judged on the raw text, before the parser builds anything from it.
    if (const auto problem = engine::JsonNestingProblem(text)) throw DataAssetError(what + " is " + *problem);
    try {
        return json::parse(text);
    } catch (const json::exception& e) {  // a parse error, or a number too large for a double
        throw DataAssetError(what + " is not valid JSON: " + e.what());
    }
}

}  // namespace

MapSetting MapSettingLoader::LoadMapSetting(std::string_view jsonText, const std::string& name, const AssetLookup& assets) {
    // The parsed value is a temporary that lives until the inner call returns, which is as long as
    // its reader needs it.
    return LoadMapSetting(Parse(jsonText, "map setting '" + name + "'"), name, assets);
}

MapSetting MapSettingLoader::LoadMapSetting(const json& object, const std::string& name, const AssetLookup& assets) {
    const Members in(object, "map setting '" + name + "'");
    MapSetting s;
    s.name = name;
    in.Get("kEnableDebug", s.kEnableDebug);
    in.GetAsset("music", s.music, assets.audioClip, "audio clip");
    in.GetAsset("songData", s.songData, assets.textAsset, "text asset");
    in.Get("starPositions", s.starPositions);
    // The limit tables also serve as the list of numbers to read: a numeric field without a row
    // there is never taken from the file and keeps its default. Ranges apply to values the file
    // gives, not to the defaults.
    for (const auto& limit : MapSettingLimits::kInts) in.Get(limit.member, s.*limit.field, limit.min, limit.max);
    for (const auto& limit : MapSettingLimits::kFloats) in.Get(limit.member, s.*limit.field, limit.min, limit.max);
    const auto& clips = assets.animationClip;
    in.GetAssets("defaultDieAnim", s.defaultDieAnim, clips, "animation clip");
    in.GetAssets("leftDieAnim", s.leftDieAnim, clips, "animation clip");
    in.GetAssets("rightDieAnim", s.rightDieAnim, clips, "animation clip");
    in.GetAssets("wallDieAnim", s.wallDieAnim, clips, "animation clip");
    in.GetAssets("beforeWinAnimChainStart", s.beforeWinAnimChainStart, clips, "animation clip");
    in.GetAssets("beforeWinAnimChainLoop", s.beforeWinAnimChainLoop, clips, "animation clip");
    in.GetAssets("beforeWinAnimChainEnd", s.beforeWinAnimChainEnd, clips, "animation clip");
    in.GetAssets("winAnimChain", s.winAnimChain, clips, "animation clip");
    in.GetAsset("idleAnim", s.idleAnim, clips, "animation clip");
    return s;
}

void MapSettingLoader::RequireLevelAssets(const MapSetting& setting) {
    const auto missing = [&](const char* member, const char* what) {
        throw DataAssetError("map setting '" + setting.name + "': member \"" + member + "\" is missing: a level cannot play without " + what);
    };
    // Both calls throw, so the code below can use the song text without another null check.
    if (!setting.music) missing("music", "its audio");
    if (!setting.songData) missing("songData", "its notes");
    // The notes are read now, while the asset is being loaded, rather than when a level starts.
    const auto refuse = [&](const std::string& problem) {
        throw DataAssetError("map setting '" + setting.name + "': member \"songData\" names the song text '" +
                             setting.songData->name() + "', which " + problem);
    };
    try {
        // The notes read here are thrown away; only whether the text can be read and holds at
        // least one note matters.
        if (TextSongDataReader().Read(setting.songData->text()).empty()) refuse("has no notes");
    } catch (const SongFormatError& e) {
        refuse(std::string("cannot be read: ") + e.what());
    }
}

ThemeSetting MapSettingLoader::LoadThemeSetting(std::string_view jsonText, const std::string& name, const AssetLookup& assets) {
    return LoadThemeSetting(Parse(jsonText, "theme '" + name + "'"), name, assets);
}

ThemeSetting MapSettingLoader::LoadShippedTheme(const std::filesystem::path& streamingAssets, const std::string& name,
                                               const AssetLookup& assets) {
    const std::filesystem::path file = streamingAssets / "AssetBundle" / "Android" / "themes" / (name + ".json");
    // A missing file gives a std::runtime_error, while a file that is there but cannot be read or
    // holds a bad theme gives a DataAssetError.
    if (!std::filesystem::exists(file)) throw std::runtime_error(file.string() + ": no theme there");
    std::string text;
    try {
        text = engine::ReadFileBytes(file, kMaxFileBytes);
    } catch (const engine::FileReadError& e) {
        throw DataAssetError(file.string() + ": " + e.what());
    }
    try {
        // The explicit view selects the overload that parses text. A std::string also converts to
        // a JSON value, so passing it directly would not single out that overload.
        return LoadThemeSetting(std::string_view(text), name, assets);
    } catch (const DataAssetError& e) {
        // Puts the path in front of the inner message, which by itself names only the theme and
        // the member.
        throw DataAssetError(file.string() + ": " + e.what());
    }
}

ThemeSetting MapSettingLoader::LoadThemeSetting(const json& object, const std::string& name, const AssetLookup& assets) {
    const Members in(object, "theme '" + name + "'");
    ThemeSetting t;
    t.name = name;
    const auto& templates = assets.objectTemplate;
    in.GetAssets("Decorators", t.Decorators, templates, "object template");
    // The track is lined with these tiles; a theme without any cannot line one.
    if (t.Decorators.empty()) in.Fail("Decorators", "must name at least one object template");
    in.GetAsset("noteHitParticle", t.noteHitParticle, templates, "object template");
    in.GetAsset("landingParticle", t.landingParticle, templates, "object template");
    in.GetAsset("jumpUpParticle", t.jumpUpParticle, templates, "object template");
    return t;
}

}  // namespace rr
