/*
 * Reads and writes a flat archive of named entries and serves them as textures or text. Read walks
 * the bytes from front to back with a cursor that checks each length before using it, and throws
 * at the first thing that does not fit. Write produces the same layout: the magic, a 4-byte
 * version and a 4-byte entry count, then for each entry a 2-byte name length, the name, a 1-byte
 * kind, a 4-byte size and the data. Look-ups work on the entries in memory, and decoded textures
 * are cached by name.
 */
#include "game/resources/AssetBundle.h"

#include "engine/core/AssetError.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace rr {
namespace {

constexpr std::string_view kMagic = "RRBUNDLE";

// A cursor over bytes it does not own: both the bytes and the source string must outlive the
// reader.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& source) : bytes_(bytes), source_(source) {}

    std::uint64_t Number(int width, const std::string& what) {
        Need(static_cast<std::size_t>(width), what);
        std::uint64_t value = 0;
        // Lowest byte first: the bytes 02 01 at width 2 give 2 + 256 = 258. Without the cast to
        // unsigned char, a byte from 0x80 up could be sign-extended and overwrite the higher bits.
        for (int i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(width);
        return value;
    }
    std::string_view Take(std::size_t count, const std::string& what) {
        Need(count, what);
        const std::string_view out = bytes_.substr(at_, count);
        at_ += count;
        return out;
    }
    std::size_t left() const { return bytes_.size() - at_; }
    [[noreturn]] void Fail(const std::string& why) const {
        throw AssetBundleError(source_ + ": not a good asset bundle: " + why);
    }

private:
    void Need(std::size_t count, const std::string& what) const {
        // Compared with what is left, not as at_ + count, which could wrap for a huge count. This
        // check also keeps at_ from passing the end, so left() cannot underflow.
        if (count > left())
            Fail("truncated: " + what + " needs " + std::to_string(count) + " bytes, " + std::to_string(left()) +
                 " left");
    }
    std::string_view bytes_;
    const std::string& source_;
    std::size_t at_ = 0;
};

void PutNumber(std::string& out, std::uint64_t value, int width) {
    // The reverse of Reader::Number. Bits above the width are dropped, so the caller must check
    // the range first.
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool AssetBundle::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        // In the last segment slash is npos, and npos - start still covers all that remains, so
        // substr runs to the end of the name.
        const std::string_view segment = name.substr(start, slash - start);
        // An empty segment means a leading, trailing or doubled slash: "a/" yields "a", then "",
        // and is rejected.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (std::any_of(segment.begin(), segment.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\'; }))
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

AssetBundle AssetBundle::Read(std::string_view bytes, const std::string& source) {
    Reader in(bytes, source);
    if (in.Take(kMagic.size(), "the header") != kMagic) in.Fail("it does not start with " + std::string(kMagic));
    const auto version = in.Number(4, "the version");
    if (version != kVersion) in.Fail("version " + std::to_string(version) + " (this game reads version 1)");
    const auto count = in.Number(4, "the entry count");
    if (count > kMaxEntries) in.Fail(std::to_string(count) + " entries (at most 4096)");
    AssetBundle bundle;
    bundle.source_ = source;
    std::set<std::string, std::less<>> seen;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string which = "entry " + std::to_string(i + 1);
        const auto nameLength = static_cast<std::size_t>(in.Number(2, which + "'s name length"));
        BundleEntry entry;
        entry.name = std::string(in.Take(nameLength, which + "'s name"));
        if (!IsValidName(entry.name)) in.Fail(which + " has a bad name");
        // Find stops at the first match, so a second entry of the same name could never be
        // reached.
        if (!seen.insert(entry.name).second) in.Fail("two entries are named \"" + entry.name + "\"");
        const auto kind = in.Number(1, "the kind of \"" + entry.name + "\"");
        // Checked before the cast, so that no value outside 0 and 1 becomes a BundleEntryKind.
        if (kind > 1) in.Fail("\"" + entry.name + "\" is of unknown kind " + std::to_string(kind));
        entry.kind = static_cast<BundleEntryKind>(kind);
        const auto size = static_cast<std::size_t>(in.Number(4, "the size of \"" + entry.name + "\""));
        entry.bytes = std::string(in.Take(size, "\"" + entry.name + "\""));
        bundle.entries_.push_back(std::move(entry));
    }
    // The entries must use up the input exactly. As each failure throws, a caller never receives a
    // partly read bundle.
    if (in.left() != 0) in.Fail(std::to_string(in.left()) + " bytes after the last entry");
    return bundle;
}

std::string AssetBundle::Write(std::vector<BundleEntry> entries) {
    // Sorting makes the output independent of the order given (names being unique) and puts equal
    // names side by side, which the comparison with the previous entry relies on.
    std::sort(entries.begin(), entries.end(), [](const BundleEntry& a, const BundleEntry& b) { return a.name < b.name; });
    if (entries.size() > kMaxEntries) throw AssetBundleError("more than 4096 entries");
    std::string out(kMagic);
    PutNumber(out, kVersion, 4);
    PutNumber(out, entries.size(), 4);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BundleEntry& entry = entries[i];
        if (!IsValidName(entry.name)) throw AssetBundleError("\"" + entry.name + "\" cannot name an entry");
        if (i > 0 && entries[i - 1].name == entry.name)
            throw AssetBundleError("two entries are named \"" + entry.name + "\"");
        // The size field is 4 bytes wide, so a larger size would lose its high bits in PutNumber.
        if (entry.bytes.size() > 0xFFFFFFFFu) throw AssetBundleError("\"" + entry.name + "\" is over 4 GiB");
        PutNumber(out, entry.name.size(), 2);
        out += entry.name;
        PutNumber(out, static_cast<std::uint8_t>(entry.kind), 1);
        PutNumber(out, entry.bytes.size(), 4);
        out += entry.bytes;
    }
    return out;
}

std::vector<std::string> AssetBundle::Names() const {
    std::vector<std::string> names;
    for (const BundleEntry& entry : entries_) names.push_back(entry.name);
    return names;
}

// The pointer leads into entries_, so it must not be used after Unload has cleared them.
const BundleEntry* AssetBundle::Find(std::string_view name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const BundleEntry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

std::shared_ptr<const engine::Sprite> AssetBundle::LoadTexture(const std::string& name) {
    // The cache is asked before the entries, so a texture already decoded is still served after
    // Unload(false). Missing entries and decoding errors are not cached; a later call tries again.
    if (const auto it = textures_.find(name); it != textures_.end()) return it->second;
    const BundleEntry* entry = Find(name);
    if (!entry || entry->kind != BundleEntryKind::Texture) {
        engine::Log::Error(source_ + ": the bundle has no texture \"" + name + "\"");
        return nullptr;
    }
    try {
        const auto* data = reinterpret_cast<const std::uint8_t*>(entry->bytes.data());
        auto texture = engine::Sprite::DecodePng(name, {data, entry->bytes.size()});
        textures_[name] = texture;
        return texture;
    } catch (const engine::AssetError& e) {
        engine::Log::Error(source_ + ": the texture \"" + name + "\" cannot be read: " + e.what());
        return nullptr;
    }
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name) const {
    const BundleEntry* entry = Find(name);
    // An entry of another kind counts as absent, and unlike LoadTexture this logs nothing.
    if (!entry || entry->kind != BundleEntryKind::Json) return std::nullopt;
    return entry->bytes;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    entries_.clear();
    // Drops only the bundle's own shared references; a sprite still held elsewhere lives on.
    if (unloadAllLoadedObjects) textures_.clear();
    unloaded_ = true;
}

}  // namespace rr
