/*
 * Asks fontconfig for a font file in falling order of preference: DejaVu Sans, then any sans
 * serif, then a fixed path. Match does one query and rejects results that are not existing .ttf or
 * .otf files, which is what moves the search on.
 */
#include "engine/render/SystemFonts.h"

#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The file fontconfig matches for `pattern` (its own syntax, "DejaVu Sans:bold"), when it is a
// TrueType or OpenType file that exists; empty otherwise.
fs::path Match(FcConfig* config, const char* pattern) {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(
        FcNameParse(reinterpret_cast<const FcChar8*>(pattern)), FcPatternDestroy);
    if (!wanted) return {};
    // Both substitutions must run before FcFontMatch, which expects a pattern with the configured
    // rules and defaults filled in.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> found(FcFontMatch(config, wanted.get(), &result),
                                                                         FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // The string belongs to the found pattern, so it is copied into a path before that is
    // released.
    const fs::path path(reinterpret_cast<const char*>(file));
    const fs::path ext = path.extension();
    std::error_code ec;
    if ((ext != ".ttf" && ext != ".otf") || !fs::is_regular_file(path, ec)) return {};
    return path;
}

}  // namespace

fs::path SystemFontFile(bool bold) {
    const fs::path fallback = bold ? Font::kDejaVuSansBold : Font::kDejaVuSansBook;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fallback;
    fs::path file = Match(config, bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book");
    if (file.empty()) file = Match(config, bold ? "sans-serif:bold" : "sans-serif");
    // The configuration is this function's own, freed only after the last Match has used it.
    FcConfigDestroy(config);
    return file.empty() ? fallback : file;
}

}  // namespace engine
