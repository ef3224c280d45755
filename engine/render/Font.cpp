/*
 * Bakes a TrueType face into a single atlas and then answers layout questions from tables alone.
 * FromBytes checks the face, packs its glyphs, and fills the glyph, presence and kerning tables,
 * which all share the slot numbering of SlotOf. Callers get a pointer to a const font, so the
 * tables stay fixed after loading. MeasureLine and LayoutLine both run through Walk, which keeps
 * their widths equal.
 */
#include "engine/render/Font.h"

#include "engine/io/Utf8.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
// Tried in this order, so the smallest atlas that holds the characters is kept.
constexpr int kAtlasHeights[] = {512, 1024, 2048};
// Empty atlas pixels between glyphs, so linear filtering never picks up a neighbour.
constexpr int kPadding = 2;

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The overload with an error code makes a failed lookup return false instead of throwing a
    // filesystem error, so callers see a FontError.
    if (!std::filesystem::is_regular_file(file, ec)) {
        const bool dejaVu = file.filename().string().starts_with("DejaVu");
        throw FontError("font '" + file.string() + "': no such file" +
                        (dejaVu ? " (the Debian package fonts-dejavu-core has it)" : ""));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FontError("font '" + file.string() + "': cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FontError("font '" + file.string() + "': cannot be read");
    return bytes;
}

}  // namespace

// Closes the gap between the two ranges: 'A' (0x41) gets slot 33 and 0xE9 gets 95 + 73 = 168.
// Controls and characters past 0xFF get -1.
int Font::SlotOf(char32_t codepoint) {
    if (codepoint >= 0x20 && codepoint <= 0x7E) return static_cast<int>(codepoint - 0x20);
    if (codepoint >= 0xA0 && codepoint <= 0xFF) return 95 + static_cast<int>(codepoint - 0xA0);
    return -1;
}

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, float pixelHeight) {
    return FromBytes(file.string(), ReadWholeFile(file), pixelHeight);
}

std::shared_ptr<const Font> Font::FromBytes(std::string name, std::vector<std::uint8_t> ttf, float pixelHeight) {
    const auto fail = [&](const std::string& why) { return FontError("font '" + name + "': " + why); };
    // The negated range test also turns away NaN.
    if (!(pixelHeight >= 4.0f && pixelHeight <= 256.0f)) throw fail("a pixel height from 4 to 256 is needed");
    // Empty data gets -1 without being read. The info filled below points into ttf, so these bytes
    // have to outlive its last use.
    const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) throw fail("not a TrueType font");

    auto font = std::make_shared<Font>(Key{});
    font->name_ = std::move(name);
    font->pixelHeight_ = pixelHeight;
    // Scales font units so that ascent minus descent equals pixelHeight; the metrics and the
    // kerning both use it.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;

    // Codepoints of every slot, in slot order.
    std::array<int, kGlyphCount> codepoints{};
    for (int c = 0x20; c <= 0xFF; ++c)
        if (const int slot = SlotOf(static_cast<char32_t>(c)); slot >= 0) codepoints[static_cast<std::size_t>(slot)] = c;
    // Glyph index 0 is the face's missing-character glyph, so it counts as absent.
    for (int slot = 0; slot < kGlyphCount; ++slot)
        font->present_[static_cast<std::size_t>(slot)] = stbtt_FindGlyphIndex(&info, codepoints[static_cast<std::size_t>(slot)]) != 0;
    // DrawnSlot falls back on '?' without another check, so a face lacking it is refused here.
    if (!font->present_[static_cast<std::size_t>(SlotOf(U'?'))]) throw fail("has no '?' to show unknown characters with");

    std::array<stbtt_packedchar, kGlyphCount> packed{};
    std::vector<std::uint8_t> coverage;
    int height = 0;
    for (const int tryHeight : kAtlasHeights) {
        // Each try starts from a blank bitmap of its own size, without leftovers from a failed
        // packing.
        coverage.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(tryHeight), 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, coverage.data(), kAtlasWidth, tryHeight, 0, kPadding, nullptr))
            throw fail("cannot start baking");
        stbtt_PackSetOversampling(&context, 1, 1);
        // Both ranges write into the same array, the second from entry 95, so packed follows the
        // slot order. Their counts have to change together with SlotOf and kGlyphCount.
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = pixelHeight;
        ranges[0].first_unicode_codepoint_in_range = 0x20;
        ranges[0].num_chars = 95;
        ranges[0].chardata_for_range = packed.data();
        ranges[1].font_size = pixelHeight;
        ranges[1].first_unicode_codepoint_in_range = 0xA0;
        ranges[1].num_chars = 96;
        ranges[1].chardata_for_range = packed.data() + 95;
        const int ok = stbtt_PackFontRanges(&context, ttf.data(), 0, ranges, 2);
        stbtt_PackEnd(&context);
        // Zero means that some character found no room, and the next height is tried.
        if (ok) {
            height = tryHeight;
            break;
        }
    }
    if (height == 0) throw fail("its characters do not fit an atlas at " + std::to_string(pixelHeight) + " pixels");

    const float w = static_cast<float>(kAtlasWidth);
    const float h = static_cast<float>(height);
    for (std::size_t slot = 0; slot < packed.size(); ++slot) {
        const stbtt_packedchar& p = packed[slot];
        Glyph& g = font->glyphs_[slot];
        g.advance = p.xadvance;
        // A character with an empty box, such as a space, moves the pen but gives no quad.
        g.visible = p.x1 > p.x0 && p.y1 > p.y0;
        // stb_truetype's offsets run down from the baseline and its atlas rows from the top.
        g.quad.min = {p.xoff, -p.yoff2};
        g.quad.max = {p.xoff2, -p.yoff};
        // Atlas rows count from the top but v from the bottom, so the lower edge y1 gives uvMin.
        // At y1 128 in a height of 512, v is 1 - 0.25 = 0.75.
        g.quad.uvMin = {static_cast<float>(p.x0) / w, 1.0f - static_cast<float>(p.y1) / h};
        g.quad.uvMax = {static_cast<float>(p.x1) / w, 1.0f - static_cast<float>(p.y0) / h};
    }

    // One row for each left character and one column for each right one; pairs with an absent
    // character stay 0.
    font->kerning_.assign(static_cast<std::size_t>(kGlyphCount) * kGlyphCount, 0.0f);
    for (std::size_t a = 0; a < codepoints.size(); ++a) {
        if (!font->present_[a]) continue;
        for (std::size_t b = 0; b < codepoints.size(); ++b)
            if (font->present_[b])
                font->kerning_[a * kGlyphCount + b] =
                    static_cast<float>(stbtt_GetCodepointKernAdvance(&info, codepoints[a], codepoints[b])) * scale;
    }

    // Colour is white even where coverage is 0, so filtering at glyph edges does not darken the
    // tint. Coverage still has the size of the height that fitted.
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    font->atlas_ = std::make_shared<const Sprite>(font->name_ + " atlas", kAtlasWidth, height, std::move(rgba));
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    const int slot = SlotOf(codepoint);
    return slot >= 0 && present_[static_cast<std::size_t>(slot)];
}

int Font::DrawnSlot(char32_t codepoint) const {
    const int slot = SlotOf(codepoint);
    if (slot >= 0 && present_[static_cast<std::size_t>(slot)]) return slot;
    return SlotOf(U'?');
}

// Calls emit with each visible glyph and its pen position, and returns the final pen.
// NextCodePoint moves `at` forward, which is what ends the loop.
template <class Emit>
float Font::Walk(std::string_view utf8, Emit&& emit) const {
    float pen = 0.0f;
    int previous = -1;
    for (std::size_t at = 0; at < utf8.size();) {
        const int slot = DrawnSlot(NextCodePoint(utf8, at));
        // Kerning is added before the glyph is placed: after an advance of 20 with a pair value of
        // -2, the second glyph starts at 18. It uses the drawn slots, so a replaced character
        // kerns as '?'.
        if (previous >= 0) pen += kerning_[static_cast<std::size_t>(previous) * kGlyphCount + static_cast<std::size_t>(slot)];
        const Glyph& g = glyphs_[static_cast<std::size_t>(slot)];
        if (g.visible) emit(g, pen);
        pen += g.advance;
        previous = slot;
    }
    return pen;
}

float Font::MeasureLine(std::string_view utf8) const {
    return Walk(utf8, [](const Glyph&, float) {});
}

// Shifts only x, as the quads are already relative to the baseline. Adds to `out` without clearing
// it.
float Font::LayoutLine(std::string_view utf8, std::vector<GlyphQuad>& out) const {
    return Walk(utf8, [&](const Glyph& g, float pen) {
        GlyphQuad q = g.quad;
        q.min.x += pen;
        q.max.x += pen;
        out.push_back(q);
    });
}

}  // namespace engine
