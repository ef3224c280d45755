/*
 * Lists a folder as an asset archive, judging each file by its name without opening it. Read
 * checks the folder, sorts its regular files into entries and ignored names through
 * ClassifyAssetFile, and hands both lists to the constructor, which orders them because directory
 * order is unspecified. CheckArchivePath stands apart: Read does not call it, so code that builds
 * a folder from an archive path has to check the path first.
 */
#include "engine/assets/AssetArchive.h"

#include "engine/core/AssetError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// One row of kEndings, where the first match wins. The suffix includes its dot, so "photopng" is
// not a sprite.
struct Ending {
    std::string_view suffix;
    AssetKind kind;
};

// Longer endings first: "x.prefab.json" is a template, not a text.
constexpr std::array<Ending, 8> kEndings = {{
    {".prefab.json", AssetKind::ObjectTemplate},
    {".anim.json", AssetKind::AnimationClip},
    {".png", AssetKind::Sprite},
    {".ogg", AssetKind::AudioClip},
    {".wav", AssetKind::AudioClip},
    {".json", AssetKind::Text},
    {".txt", AssetKind::Text},
    {".bytes", AssetKind::Text},
}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // Without this check the subtraction below would wrap around for short names and substr would
    // throw.
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::string_view ToString(AssetKind kind) {
    switch (kind) {
        case AssetKind::ObjectTemplate: return "object template";
        case AssetKind::AnimationClip: return "animation clip";
        case AssetKind::Sprite: return "sprite";
        case AssetKind::AudioClip: return "audio clip";
        case AssetKind::Text: return "text";
    }
    return "?";
}

std::optional<AssetEntry> ClassifyAssetFile(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '.') return std::nullopt;
    for (const Ending& ending : kEndings) {
        if (!EndsWithIgnoringCase(fileName, ending.suffix)) continue;
        // "Tile.prefab.json" has 16 characters and its ending 12, which leaves "Tile". The entry
        // keeps the full file name in its own letter case, as needed to open the file.
        const std::string_view name = fileName.substr(0, fileName.size() - ending.suffix.size());
        if (name.empty()) return std::nullopt;
        return AssetEntry{std::string(name), ending.kind, std::string(fileName)};
    }
    return std::nullopt;
}

bool IsRawBytesFile(std::string_view fileName) { return EndsWithIgnoringCase(fileName, ".bytes"); }

AssetArchive::AssetArchive(std::string path, std::filesystem::path folder, std::vector<AssetEntry> entries,
                           std::vector<std::string> ignoredFiles)
    : path_(std::move(path)), folder_(std::move(folder)), entries_(std::move(entries)), ignored_(std::move(ignoredFiles)) {
    std::sort(entries_.begin(), entries_.end(), [](const AssetEntry& a, const AssetEntry& b) {
        // std::sort is not stable, so the file name settles ties between equal asset names.
        return a.name != b.name ? a.name < b.name : a.fileName < b.fileName;
    });
    std::sort(ignored_.begin(), ignored_.end());
}

// A name can occur twice: "Hit.ogg" and "Hit.wav" both give "Hit", and count() counts both.
std::vector<std::string> AssetArchive::names(AssetKind kind) const {
    std::vector<std::string> out;
    for (const AssetEntry& e : entries_)
        if (e.kind == kind) out.push_back(e.name);
    return out;
}

std::size_t AssetArchive::count(AssetKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [kind](const AssetEntry& e) { return e.kind == kind; }));
}

AssetArchive AssetArchive::Read(std::string path, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Tested before ec, because a missing folder may set ec as well and deserves the clearer
    // message.
    if (status.type() == fs::file_type::not_found)
        throw AssetError("archive '" + path + "' not found: there is no folder " + folder.string());
    if (ec) throw AssetError("archive '" + path + "': cannot read " + folder.string() + ": " + ec.message());
    if (!fs::is_directory(status))
        throw AssetError("archive '" + path + "' not found: " + folder.string() + " is not a folder");

    std::vector<AssetEntry> entries;
    std::vector<std::string> ignored;
    fs::directory_iterator it(folder, ec);
    // The error_code overloads keep filesystem exceptions out of the loop. A failed increment ends
    // it, and the check after the loop tells that from a normal end, so a partial listing is
    // refused.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // The separate error variable means a file whose type cannot be read is skipped without
        // ending the whole listing.
        if (!it->is_regular_file(typeError)) continue;  // sub-folders are archives of their own
        std::string fileName = it->path().filename().string();
        if (std::optional<AssetEntry> entry = ClassifyAssetFile(fileName))
            entries.push_back(std::move(*entry));
        else
            ignored.push_back(std::move(fileName));
    }
    if (ec) throw AssetError("archive '" + path + "': cannot list " + folder.string() + ": " + ec.message());
    return AssetArchive(std::move(path), folder, std::move(entries), std::move(ignored));
}

std::string CheckArchivePath(std::string_view path) {
    if (path.empty()) return "an archive path is needed";
    if (path.front() == '/') return "archive path '" + std::string(path) + "' must be relative";
    std::size_t start = 0;
    // The <= matters for a trailing slash: in "a/" the second round starts at 2, the size, and
    // finds an empty part. For "a" the start moves to 2, past the size of 1, and the loop ends.
    while (start <= path.size()) {
        // min turns npos, returned when no slash is left, into the end of the path.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return "archive path '" + std::string(path) + "' has an empty, '.' or '..' part";
        start = end + 1;
    }
    return {};
}

}  // namespace engine
