// Fonts and text: the baked atlas, measuring with kerning, unknown characters as '?', clear errors
// for a missing or broken font file, and labels laid out in their rectangles (centred, aligned,
// shrunk to fit, shadowed, scaled about the pivot).

#include "engine/core/Log.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/CanvasTestRig.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Font;
using engine::GameObject;
using engine::Text;
using engine::UiQuad;
using ::testing::HasSubstr;

// Baked once for the whole binary.
const Font& Bold() {
    static const std::shared_ptr<const Font> font = Font::Load(Font::kDejaVuSansBold);
    return *font;
}

struct Box {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
};

Box BoxOf(const std::vector<UiQuad>& quads, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    Box box;
    for (std::size_t i = from; i < std::min(to, quads.size()); ++i)
        for (const glm::vec2& c : quads[i].corners) {
            box.min = glm::min(box.min, c);
            box.max = glm::max(box.max, c);
        }
    return box;
}

TEST(FontTest, BakesAsciiAndLatin1IntoAWhiteAtlasWithCoverageInAlpha) {
    const Font& font = Bold();
    EXPECT_FLOAT_EQ(font.ascent() - font.descent(), Font::kBakedPixelHeight);
    for (char32_t c : {U'A', U'z', U'0', U'?', U' ', U'\u00e9', U'\u00fc', U'\u00ff'}) EXPECT_TRUE(font.HasGlyph(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U'\u20ac', U'\u4e2d', U'\n', U'\u007f'}) EXPECT_FALSE(font.HasGlyph(c)) << static_cast<std::uint32_t>(c);
    // Every pixel is white; some are covered, most are not.
    const auto pixels = font.atlas().pixels();
    std::size_t covered = 0;
    bool white = true;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        white = white && pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
        covered += pixels[i + 3] > 0 ? 1 : 0;
    }
    EXPECT_TRUE(white);
    EXPECT_GT(covered, pixels.size() / 4 / 20);
    EXPECT_LT(covered, pixels.size() / 4 / 2);
}

TEST(FontTest, MeasuresWithKerningAndShowsUnknownCharactersAsAQuestionMark) {
    const Font& font = Bold();
    EXPECT_LT(font.MeasureLine("AV"), font.MeasureLine("A") + font.MeasureLine("V"));
    EXPECT_FLOAT_EQ(font.MeasureLine(""), 0.0f);
    // The euro sign, a CJK character, a stray continuation byte and a cut sequence all read as '?'.
    std::vector<Font::GlyphQuad> question;
    font.LayoutLine("?", question);
    for (const char* text : {"\xE2\x82\xAC", "\xE4\xB8\xAD", "\x80", "\xC3"}) {
        std::vector<Font::GlyphQuad> glyphs;
        EXPECT_FLOAT_EQ(font.LayoutLine(text, glyphs), font.MeasureLine("?")) << text;
        ASSERT_EQ(glyphs.size(), 1u) << text;
        EXPECT_EQ(glyphs[0].uvMin, question[0].uvMin) << text;
    }
    // A two-byte character of the atlas is its own glyph, and a space has no quad.
    std::vector<Font::GlyphQuad> glyphs;
    font.LayoutLine("\xC3\xA9 e", glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NE(glyphs[0].uvMin, question[0].uvMin);
    EXPECT_GT(glyphs[1].min.x, glyphs[0].max.x);
}

TEST(FontTest, AMissingOrBrokenFontFileIsAClearError) {
    rr::test::TempFolder folder("font");
    const auto junk = folder.path() / "junk.ttf";
    std::ofstream(junk) << "not a font at all";
    const struct {
        std::filesystem::path file;
        const char* why;
    } cases[] = {
        {folder.path() / "missing.ttf", "no such file"},
        {junk, "not a TrueType font"},
    };
    for (const auto& c : cases) {
        try {
            Font::Load(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const engine::FontError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.file.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.why));
        }
    }
}

class TextLayoutTest : public rr::test::CanvasTest {
protected:
    TextLayoutTest() { canvas_.SetFonts(&Bold(), &Bold()); }

    // A label in a 600 x 200 rectangle centred at (540, 960): x 240 to 840, y 860 to 1060.
    Text& Label(const std::string& content, Text::Alignment alignment = Text::Alignment::Center) {
        GameObject& object = GameObject::Create("Label");
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {600, 200};
        Text& text = object.AddComponent<Text>();
        text.text = content;
        text.alignment = alignment;
        text.shadow = false;
        text.fontSize = 80.0f;
        return text;
    }
};

TEST_F(TextLayoutTest, LinesAreCentredAsABlockAndAlignedInTheRectangle) {
    for (const Text::Alignment alignment : {Text::Alignment::Left, Text::Alignment::Center, Text::Alignment::Right}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        Text& text = Label("HOH", alignment);
        const auto quads = Gather();
        ASSERT_EQ(quads.size(), 3u);
        const Box ink = BoxOf(quads);
        const float width = Bold().MeasureLine("HOH") * 80.0f / Font::kBakedPixelHeight;
        // The ink sits within a few pixels (side bearings) of the aligned advance box.
        switch (alignment) {
            case Text::Alignment::Left: EXPECT_NEAR(ink.min.x, 240.0f + 4.0f, 4.0f); break;
            case Text::Alignment::Center: EXPECT_NEAR(ink.centre().x, 540.0f, 2.0f); break;
            case Text::Alignment::Right: EXPECT_NEAR(ink.max.x, 840.0f - 4.0f, 4.0f); break;
        }
        EXPECT_NEAR(ink.size().x, width, 16.0f);  // less the outer side bearings
        // Capitals stand on the baseline, about a third of the line below the centre line's middle.
        EXPECT_GT(ink.min.y, 960.0f - 40.0f);
        EXPECT_LT(ink.max.y, 960.0f + 40.0f);
        for (const UiQuad& q : quads) EXPECT_EQ(q.texture, &Bold().atlas());
        text.gameObject().SetActive(false);
    }

    // Two lines: one line height apart, centred as a pair where a single line sits.
    Text& single = Label("H");
    const float alone = BoxOf(Gather()).centre().y;
    single.gameObject().SetActive(false);
    Label("H\nH");
    const auto quads = Gather();
    ASSERT_EQ(quads.size(), 2u);
    const float upper = BoxOf(quads, 0, 1).centre().y;
    const float lower = BoxOf(quads, 1, 2).centre().y;
    EXPECT_NEAR(upper - lower, 80.0f, 1e-3f);
    EXPECT_NEAR((upper + lower) * 0.5f, alone, 1e-3f);
}

TEST_F(TextLayoutTest, ALineTooWideShrinksToFitAndTheOthersKeepTheirSize) {
    Label("WWWWWWWWWWWW\nW");
    const auto quads = Gather();
    ASSERT_EQ(quads.size(), 13u);
    const Box wide = BoxOf(quads, 0, 12);
    const Box single = BoxOf(quads, 12, 13);
    EXPECT_LE(wide.size().x, 600.0f + 1e-3f);
    EXPECT_GT(wide.size().x, 560.0f);
    // Shrunk evenly: its glyphs are lower by the same share as the line is narrower.
    const float natural = Bold().MeasureLine("WWWWWWWWWWWW") * 80.0f / Font::kBakedPixelHeight;
    EXPECT_NEAR(BoxOf(quads, 0, 1).size().y / single.size().y, 600.0f / natural, 1e-3f);
    EXPECT_NEAR(wide.centre().x, 540.0f, 2.0f);
    EXPECT_NEAR(single.centre().x, 540.0f, 2.0f);
}

TEST_F(TextLayoutTest, AShadowIsADarkTranslucentCopyDrawnFirstAndAPunchGrowsAboutThePivot) {
    Text& text = Label("42");
    text.shadow = true;
    text.color = {1.0f, 0.9f, 0.2f, 0.8f};
    auto quads = Gather();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, glm::vec4(0.0f, 0.0f, 0.0f, 0.8f * 0.45f));
    EXPECT_EQ(quads[2].color, text.color);
    const glm::vec2 offset = quads[0].corners[0] - quads[2].corners[0];
    EXPECT_NEAR(offset.x, 4.0f, 1e-3f);
    EXPECT_NEAR(offset.y, -4.0f, 1e-3f);

    // The score's punch scales the label's transform: every corner moves away from the pivot
    // (the rectangle's centre) by the scale.
    text.shadow = false;
    const auto before = Gather();
    text.transform().setLocalScale({1.2f, 1.2f, 1.0f});
    const auto after = Gather();
    ASSERT_EQ(after.size(), before.size());
    const glm::vec2 pivot(540.0f, 960.0f);
    for (std::size_t i = 0; i < after.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 expected = pivot + (before[i].corners[k] - pivot) * 1.2f;
            EXPECT_NEAR(after[i].corners[k].x, expected.x, 1e-2f);
            EXPECT_NEAR(after[i].corners[k].y, expected.y, 1e-2f);
        }
}

TEST_F(TextLayoutTest, TheRendererLogsAMissingFontOnceAndDrawsNoText) {
    rr::test::TempFolder folder("font");
    engine::NullBackend backend(engine::NullBackend::Mode::Count);
    engine::Renderer renderer(engine_, backend);
    renderer.SetFontFiles(folder.path() / "NoBold.ttf", folder.path() / "NoBook.ttf");
    Label("Home");

    engine::LogCapture log;
    Frames(3);
    EXPECT_TRUE(backend.lastFrame().ui.empty());
    EXPECT_EQ(log.count("NoBold.ttf': no such file"), 1);
    EXPECT_EQ(log.count("NoBook.ttf': no such file"), 1);

    // With one face there, the other's text falls back on it.
    renderer.SetFontFiles(folder.path() / "NoBold.ttf", Font::kDejaVuSansBook);
    Frames(1);
    EXPECT_EQ(backend.lastFrame().ui.size(), 4u);
}

}  // namespace
