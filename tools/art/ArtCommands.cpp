/*
 * Registers the art commands and carries them out. Parsing does no drawing: each subcommand's
 * callback stores a closure in `command`, which the caller runs afterwards. The closure reaches
 * one of the Draw functions, which gathers a list of SpriteArt, and all three hand that list to
 * WriteSprites to be encoded, saved and reported. Problems with names, encoding or folders leave
 * as a ToolError.
 */
#include "tools/art/ArtCommands.h"

#include "engine/io/Png.h"
#include "tools/art/AvatarSprites.h"
#include "tools/art/IconSprites.h"
#include "tools/art/PromotionSprites.h"
#include "tools/art/UiSprites.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

// Filled in by the command line parser; an empty `only` selects every sprite.
struct SpritesOptions {
    std::string out;
    std::string only;
    std::string assetsDir;
};

std::string Names(const std::vector<SpriteArt>& sprites) {
    std::string names;
    for (const SpriteArt& s : sprites) names += (names.empty() ? "" : ", ") + s.name;
    return names;
}

// Draws every sprite, then writes each as <out>[/<folder>]/<name>.png, replacing a file only
// when its bytes change, and says what it did.
void WriteSprites(const std::vector<SpriteArt>& sprites, const std::string& out, bool inFolders, Streams streams,
                  const std::function<std::string(const SpriteArt&)>& note) {
    // Everything is drawn before anything is written.
    std::vector<std::string> files;
    // files[i] belongs to sprites[i]; the second loop relies on the two lists having the same
    // order.
    for (const SpriteArt& s : sprites) {
        std::string& bytes = files.emplace_back();
        // EncodePng reports failure through its returned text, so an empty string means success.
        // Throwing here leaves the output folder untouched.
        if (std::string failure = engine::EncodePng(s.picture.Render(), bytes); !failure.empty())
            throw ToolError(s.folder + "/" + s.name + ".png: " + failure);
    }

    int written = 0;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteArt& s = sprites[i];
        const fs::path folder = inFolders ? fs::path(out) / s.folder : fs::path(out);
        // With an error code passed in, a folder that exists already is no error and a real
        // failure becomes a ToolError naming the folder. Sprites saved earlier in the loop stay on
        // disk.
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) throw ToolError(folder.string() + ": cannot make the folder: " + ec.message());
        // The result tells whether the file was replaced; it drives both the word on this sprite's
        // line and the totals at the end.
        const bool changed = WriteFileAtomically(folder / (s.name + ".png"), files[i]);
        written += changed ? 1 : 0;
        const std::string shown = inFolders ? s.folder + "/" + s.name : s.name;
        streams.out << fmt::format("{}.png {} x {}, {} bytes, {}{}\n", shown, s.picture.width(), s.picture.height(),
                                   files[i].size(), changed ? "written" : "unchanged", note(s));
    }
    streams.out << fmt::format("{} sprite{} in {}: {} written, {} unchanged\n", sprites.size(),
                               sprites.size() == 1 ? "" : "s", out, written, static_cast<int>(sprites.size()) - written);
}

void DrawSprites(const SpritesOptions& options, Streams streams) {
    std::vector<SpriteArt> sprites = UiSprites();
    const auto named = [&options](const SpriteArt& s) { return options.only.empty() || s.name == options.only; };
    // A name found among the interface sprites settles the search, so the streaming-assets folder
    // is not read and need not exist for that run.
    const bool onlyUi = !options.only.empty() && std::any_of(sprites.begin(), sprites.end(), named);
    std::vector<RunnerLook> looks;
    if (!onlyUi) {
        looks = ReadRunnerLooks(StreamingAssetsDir(options.assetsDir));
        for (SpriteArt& avatar : AvatarSprites(looks)) sprites.push_back(std::move(avatar));
    }
    std::erase_if(sprites, [&named](const SpriteArt& s) { return !named(s); });
    // Nothing matched, and the filter has emptied the list, so the full one is built again for the
    // message. `looks` is filled by now: it is skipped just when an interface sprite matched, and
    // then the list is not empty.
    if (sprites.empty()) {
        std::vector<SpriteArt> all = UiSprites();
        for (SpriteArt& avatar : AvatarSprites(looks)) all.push_back(std::move(avatar));
        throw ToolError("no sprite is named \"" + options.only + "\"; the sprites are " + Names(all));
    }

    // Avatars get their runner's prefab and accent added to the report line. The folder is
    // compared as well as the name, so an interface sprite that shares a name with an avatar gets
    // no such note.
    WriteSprites(sprites, options.out, true, streams, [&looks](const SpriteArt& s) {
        for (const RunnerLook& look : looks)
            if (s.folder == "characteravatar" && look.avatarName == s.name)
                return fmt::format(" ({}, {})", look.prefabName, AccentName(AccentFor(look)));
        return std::string();
    });
}

// The icons go where a desktop's icon theme keeps them: DIR/<N>x<N>/apps/rhythm-runner.png.
void DrawIcons(const std::string& out, Streams streams) {
    std::vector<SpriteArt> icons = IconSprites();
    // WriteSprites joins the folder to `out` as a path, so "48x48" turned into "48x48/apps" makes
    // both levels.
    for (SpriteArt& icon : icons) icon.folder += "/apps";
    WriteSprites(icons, out, true, streams, [](const SpriteArt&) { return std::string(); });
}

// Without folders the files land directly in `out`; a sprite's folder then shows up only in an
// encoding error.
void DrawPromotions(const std::string& out, Streams streams) {
    WriteSprites(PromotionSprites(), out, false, streams, [](const SpriteArt&) { return std::string(); });
}

}  // namespace

void AddArtCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* art = app.add_subcommand("art", "Draw the game's own pictures.");
    // Exactly one of the subcommands below must be given.
    art->require_subcommand(1);

    CLI::App* sprites = art->add_subcommand(
        "sprites",
        "Draw the interface sprites into DIR/ui and the characters' avatars into DIR/characteravatar as PNG.");
    // The parser keeps references to these fields and the stored command reads them after this
    // function has returned, so they live in a shared_ptr that the closures copy. The other
    // subcommands do the same with a string.
    auto options = std::make_shared<SpritesOptions>();
    sprites->add_option("--out", options->out, "The sprites folder (e.g. assets/AssetBundle/Android/sprites)")
        ->required();
    sprites->add_option("--only", options->only, "Draw only the sprite of this name (Star, AvatarPip, ...)");
    sprites->add_option(
        "--assets-dir", options->assetsDir,
        "The streaming-assets folder with the character catalogue and the runners (default: the built one)");
    // `command` is held by reference and must outlive parsing; the inner closure owns copies of
    // what it needs.
    sprites->callback(
        [&command, options, streams] { command = [options, streams] { DrawSprites(*options, streams); }; });

    CLI::App* icon = art->add_subcommand(
        "icon", "Draw the application icon at 48 to 512 pixels into DIR/<N>x<N>/apps/rhythm-runner.png.");
    auto iconOut = std::make_shared<std::string>();
    icon->add_option("--out", *iconOut, "The icon theme folder (the committed icons: assets/icons/hicolor)")->required();
    icon->callback([&command, iconOut, streams] { command = [iconOut, streams] { DrawIcons(*iconOut, streams); }; });

    CLI::App* promotions = art->add_subcommand(
        "promotions", "Draw the cross promotion's fallback pictures (PromotionSprites.h) into DIR as PNG.");
    auto promotionsOut = std::make_shared<std::string>();
    promotions->add_option("--out", *promotionsOut, "The folder to write them to (the shipped bundle's folder: tools/bundle/shipped)")
        ->required();
    promotions->callback([&command, promotionsOut, streams] {
        command = [promotionsOut, streams] { DrawPromotions(*promotionsOut, streams); };
    });
}

}  // namespace rr::tool
