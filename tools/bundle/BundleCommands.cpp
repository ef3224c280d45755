/*
 * Packs a folder of pictures and JSON texts into one bundle file, and lists the entries of such a
 * file. Parsing the command line only stores the chosen job in the caller's function object; the
 * work happens when that is called. Packing gathers and sorts the paths, reads and checks the
 * files one by one, builds the whole bundle in memory and writes the output last. Errors from the
 * file reader, the PNG decoder and the bundle format are turned into ToolError on the way out.
 */
#include "tools/bundle/BundleCommands.h"

#include "engine/assets/Sprite.h"
#include "engine/core/AssetError.h"
#include "engine/io/FileBytes.h"
#include "game/resources/AssetBundle.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

// 268,435,456 bytes, which still fits the 32-bit unsigned type the shift is done in.
constexpr std::uintmax_t kMaxBundleBytes = 256u << 20;

std::string ReadWhole(const fs::path& file, std::uintmax_t limit) {
    try {
        return engine::ReadFileBytes(file, limit);
    } catch (const engine::FileReadError& e) {
        throw ToolError(file.string() + ": " + e.what());
    }
}

// The path is made relative by comparing text, without looking at the disk, so file must begin
// with root as written; the folder walk in Pack yields such paths. The ending is compared case by
// case, so "Gem.PNG" is refused.
BundleEntry EntryOf(const fs::path& root, const fs::path& file) {
    fs::path relative = file.lexically_relative(root);
    const std::string ending = relative.extension().string();
    BundleEntry entry;
    if (ending == ".png") {
        entry.kind = BundleEntryKind::Texture;
    } else if (ending == ".json") {
        entry.kind = BundleEntryKind::Json;
    } else {
        throw ToolError(file.string() + ": only .png and .json files go into a bundle");
    }
    // Only the last ending goes: "promo/Gem.v2.png" becomes "promo/Gem.v2". The generic form uses
    // forward slashes on every platform, so names do not depend on where the bundle was packed.
    // "Gem.png" and "Gem.json" both become "Gem".
    entry.name = relative.replace_extension().generic_string();
    if (!AssetBundle::IsValidName(entry.name)) throw ToolError(file.string() + ": the name cannot name an entry");
    entry.bytes = ReadWhole(file, engine::Sprite::kMaxFileBytes);
    if (entry.kind == BundleEntryKind::Texture) {
        try {
            // Decoded only as a test: the picture is dropped and the entry keeps the bytes of the
            // file unchanged.
            engine::Sprite::DecodePng(entry.name, {reinterpret_cast<const std::uint8_t*>(entry.bytes.data()),
                                                   entry.bytes.size()});
        } catch (const engine::AssetError& e) {
            throw ToolError(file.string() + ": not a good PNG: " + e.what());
        }
    } else if (!nlohmann::json::accept(entry.bytes)) {
        throw ToolError(file.string() + ": not JSON");
    }
    return entry;
}

void Pack(const std::string& dir, const std::string& out, Streams streams) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ToolError(dir + ": no such folder");
    std::vector<fs::path> files;
    // A failed step sets ec and ends the walk, which would otherwise look like a normal end with
    // fewer files; the test after the loop tells the two apart.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().starts_with('.')) {
            // Skipping the entry alone would still walk into a hidden folder and pack the files in
            // it that have ordinary names.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    if (ec) throw ToolError(dir + ": " + ec.message());
    // The file system gives files in no set order; sorting makes the entry order depend on the
    // paths alone.
    std::sort(files.begin(), files.end());
    std::vector<BundleEntry> entries;
    for (const fs::path& file : files) entries.push_back(EntryOf(dir, file));
    std::string bytes;
    try {
        bytes = AssetBundle::Write(std::move(entries));
    } catch (const AssetBundleError& e) {
        throw ToolError(dir + ": " + e.what());
    }
    if (fs::path(out).has_parent_path()) fs::create_directories(fs::path(out).parent_path(), ec);
    // Reached only after every file was read and checked and the bundle was built.
    WriteFileAtomically(out, bytes);
    streams.out << "packed " << files.size() << " entries into " << out << " (" << bytes.size() << " bytes)\n";
}

void List(const std::string& file, Streams streams) {
    const std::string bytes = ReadWhole(file, kMaxBundleBytes);
    try {
        const AssetBundle bundle = AssetBundle::Read(bytes, file);
        for (const std::string& name : bundle.Names()) {
            // Find can be dereferenced without a test because the name comes from the same bundle.
            const BundleEntry& entry = *bundle.Find(name);
            streams.out << name << '\t' << (entry.kind == BundleEntryKind::Texture ? "texture" : "json") << '\t'
                        << entry.bytes.size() << '\n';
        }
    } catch (const AssetBundleError& e) {
        throw ToolError(e.what());
    }
}

}  // namespace

void AddBundleCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* bundle = app.add_subcommand("bundle", "The game's asset-bundle files: pack a folder, list a bundle.");
    bundle->require_subcommand(1);

    CLI::App* pack = bundle->add_subcommand(
        "pack", "Pack the .png (textures) and .json (texts) files of DIR into one bundle file, named by their path "
                "under DIR without the ending.");
    auto dir = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    pack->add_option("DIR", *dir, "Folder to pack")->required();
    pack->add_option("--out", *out, "Bundle file to write")->required();
    // CLI11 fills the strings through references during parsing, after this function has returned;
    // the shared pointers in the callback keep them alive, and the stored job takes its own share.
    // command is held by reference, so it must outlive the parse.
    pack->callback([&command, dir, out, streams] { command = [dir, out, streams] { Pack(*dir, *out, streams); }; });

    CLI::App* list = bundle->add_subcommand("list", "Print each entry of a bundle: name, kind and size, tab-separated.");
    auto file = std::make_shared<std::string>();
    list->add_option("FILE", *file, "Bundle file")->required();
    list->callback([&command, file, streams] { command = [file, streams] { List(*file, streams); }; });
}

}  // namespace rr::tool
