#pragma once
// Font: a TrueType face baked once into an atlas sprite (white, coverage in alpha) for the
// printable ASCII and Latin-1 characters, with the metrics to measure a line and lay out its glyph
// quads. Text is UTF-8; a character outside the atlas (or a broken byte sequence) shows as '?'.
// All sizes are in the pixels the font was baked at (kBakedPixelHeight by default, the distance from
// the lowest descender to the highest ascender); callers scale to their own line height.
// Does not: wrap, shape scripts beyond pair kerning, or bake characters on demand.

#include "engine/assets/Sprite.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A font file that is missing or cannot be baked.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Font {
public:
    static constexpr float kBakedPixelHeight = 64.0f;
    static constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kDejaVuSansBook = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// One glyph's quad relative to the pen on the baseline (x right, y up), in baked pixels, and its
    /// place in the atlas (uv (0, 0) the atlas's bottom left).
    struct GlyphQuad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
    };

    /// Reads and bakes a TrueType file; throws FontError naming the file and what is wrong.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file, float pixelHeight = kBakedPixelHeight);
    /// Bakes a TrueType face held in memory; `name` names it in errors and in the atlas sprite.
    static std::shared_ptr<const Font> FromBytes(std::string name, std::vector<std::uint8_t> ttf,
                                                 float pixelHeight = kBakedPixelHeight);

    const std::string& name() const { return name_; }
    const Sprite& atlas() const { return *atlas_; }
    float pixelHeight() const { return pixelHeight_; }
    /// Above the baseline (positive) and below it (negative); ascent - descent is pixelHeight().
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    /// Whether the atlas has the character (else it shows as '?').
    bool HasGlyph(char32_t codepoint) const;
    /// The advance of one line of UTF-8 text (a '\n' counts as an unknown character: split lines first).
    float MeasureLine(std::string_view utf8) const;
    /// Appends the quads of one line's visible glyphs, the pen starting at x 0 on the baseline;
    /// returns the line's advance (what MeasureLine gives).
    float LayoutLine(std::string_view utf8, std::vector<GlyphQuad>& out) const;

    /// Only Load and FromBytes make fonts.
    class Key {
        friend class Font;
        Key() = default;
    };
    explicit Font(Key) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    // The baked characters: 0x20-0x7E and 0xA0-0xFF, in that order.
    static constexpr int kGlyphCount = 95 + 96;
    static int SlotOf(char32_t codepoint);

    struct Glyph {
        GlyphQuad quad;
        float advance = 0.0f;
        bool visible = false;
    };

    /// The slot drawn for a codepoint: its own, or the slot of '?'.
    int DrawnSlot(char32_t codepoint) const;
    template <class Emit>
    float Walk(std::string_view utf8, Emit&& emit) const;

    std::string name_;
    float pixelHeight_ = kBakedPixelHeight;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    std::array<Glyph, kGlyphCount> glyphs_{};
    std::array<bool, kGlyphCount> present_{};  // the face has the character
    std::vector<float> kerning_;               // kGlyphCount x kGlyphCount, baked pixels
    std::shared_ptr<const Sprite> atlas_;
};

}  // namespace engine
