/*
 * Walks the canvas tree and appends flat quads to one output list, whose order is the drawing
 * order. On one element the image comes first, then the slider, then the text, so later parts lie
 * over earlier ones. Each part multiplies its own alpha by the element's, shapes a rectangle,
 * turns it into a quad with QuadOver and passes it to Emit, which drops what the clip hides. Text
 * goes through AddGlyphs once for the shadow and once for the face, sharing a scratch list of
 * glyphs that is refilled for each line.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/render/SpriteSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

// A pressed button's image keeps this much of its colour.
constexpr float kPressedShade = 0.8f;
// The focus outline round a focused button's image: canvas pixels wide, and its colour.
constexpr float kFocusWidth = 8.0f;
constexpr glm::vec4 kFocusColor{1.0f, 0.84f, 0.2f, 1.0f};
// The text shadow: its offset as a share of the line height (at least kShadowMinOffset canvas
// pixels) and its opacity as a share of the text's.
constexpr float kShadowOffset = 0.05f;
constexpr float kShadowMinOffset = 2.0f;
constexpr float kShadowAlpha = 0.45f;

// Corners and uvs share one order: bottom left, bottom right, top right, top left. The code that
// edits uvs by index relies on it.
UiQuad QuadOver(const UiElement& element, const UiRect& r, glm::vec4 color, const Sprite* texture) {
    UiQuad quad;
    const auto corners = element.Corners(r);
    std::copy(corners.begin(), corners.end(), quad.corners);
    quad.color = color;
    quad.texture = texture;
    if (element.clipped) quad.clip = {true, element.clip.min, element.clip.max};
    return quad;
}

// Adds the quad unless its clip leaves nothing of it (a cell scrolled out of sight).
void Emit(const UiQuad& quad, std::vector<UiQuad>& out) {
    if (quad.clip.on) {
        glm::vec2 low = quad.corners[0];
        glm::vec2 high = quad.corners[0];
        for (const glm::vec2& c : quad.corners) {
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
        // Compares the box around the corners, so a tilted quad is dropped only when that whole
        // box is outside. Touching edges count as outside: with a clip from x 0 to 100, a quad
        // starting at x 100 is dropped.
        if (high.x <= quad.clip.min.x || high.y <= quad.clip.min.y || low.x >= quad.clip.max.x ||
            low.y >= quad.clip.max.y)
            return;
    }
    out.push_back(quad);
}

}  // namespace

void CanvasRenderer::SetFonts(const Font* bold, const Font* book) {
    bold_ = bold;
    book_ = book;
}

void CanvasRenderer::Gather(std::span<GameObject* const> roots, std::vector<UiQuad>& out) {
    WalkCanvas(roots, [&](const UiElement& element) {
        // Nothing under a group faded out can show: alphas only multiply down the tree.
        if (!(element.alpha > 0.0f)) return false;
        const GameObject& object = *element.object;
        if (const auto* image = object.GetComponent<Image>(); image && image->enabled()) AddImage(element, *image, out);
        if (const auto* slider = object.GetComponent<Slider>(); slider && slider->enabled()) AddSlider(element, *slider, out);
        if (const auto* text = object.GetComponent<Text>(); text && text->enabled()) AddText(element, *text, out);
        return true;
    });
}

void CanvasRenderer::AddImage(const UiElement& element, const Image& image, std::vector<UiQuad>& out) {
    const Sprite* sprite = nullptr;
    if (!image.sprite.empty()) {
        sprite = sprites_->Find(image.sprite);
        if (!sprite) return;  // a missing picture shows nothing rather than a plain block
    }
    glm::vec4 color = image.color;
    color.w *= element.alpha;
    if (const auto* button = element.object->GetComponent<Button>(); button && button->pressed)
        color = glm::vec4(glm::vec3(color) * kPressedShade, color.w);
    // Written as a negated comparison so that a NaN alpha is left out too.
    if (!(color.w > 0.0f)) return;

    UiRect r = element.rect;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod != Image::FillMethod::None && !(fill > 0.0f)) return;
    // Narrowing the rectangle and the right-hand uvs by the same share cuts the picture instead of
    // squeezing it: at fill 0.25 a 200 wide image becomes 50 wide and shows the left quarter of
    // its sprite.
    if (image.fillMethod == Image::FillMethod::Horizontal) r.max.x = r.min.x + (r.max.x - r.min.x) * fill;
    UiQuad quad = QuadOver(element, r, color, sprite);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        quad.uvs[1].x = fill;
        quad.uvs[2].x = fill;
    } else if (image.fillMethod == Image::FillMethod::Radial360) {
        quad.fill = UiFill::Radial360;
        quad.fillAmount = fill;
    }
    // Runs after the fill, so the fill is a share of the uvRect part, not of the whole sprite.
    // With x 0.5 and width 0.5 in uvRect, a right edge at 0.25 becomes 0.5 + 0.25 * 0.5 = 0.625.
    for (glm::vec2& uv : quad.uvs) uv = glm::vec2(image.uvRect.x, image.uvRect.y) + uv * glm::vec2(image.uvRect.z, image.uvRect.w);
    Emit(quad, out);
    // Comes after the image's own quad, so the outline is drawn over it.
    if (const auto* button = element.object->GetComponent<Button>(); button && button->focused)
        AddFocusOutline(element, out);
}

void CanvasRenderer::AddFocusOutline(const UiElement& element, std::vector<UiQuad>& out) {
    glm::vec4 color = kFocusColor;
    color.w *= element.alpha;
    // The full element rectangle, so a partly filled image is still framed whole. A 100 by 40
    // button gets a frame 116 by 56 on the outside.
    const UiRect& r = element.rect;
    const float w = kFocusWidth;
    // Four bars just outside the rectangle, the top and bottom ones covering the corners.
    const UiRect bars[] = {
        {{r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w}},
        {{r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y}},
        {{r.min.x - w, r.min.y}, {r.min.x, r.max.y}},
        {{r.max.x, r.min.y}, {r.max.x + w, r.max.y}},
    };
    // The bars meet without overlapping, so a half-faded outline has no darker corners. Each is
    // clipped like other quads.
    for (const UiRect& bar : bars) Emit(QuadOver(element, bar, color, nullptr), out);
}

void CanvasRenderer::AddSlider(const UiElement& element, const Slider& slider, std::vector<UiQuad>& out) {
    glm::vec4 background = slider.backgroundColor;
    background.w *= element.alpha;
    if (background.w > 0.0f) Emit(QuadOver(element, element.rect, background, nullptr), out);
    // Not clamped here: the fill stays inside the background only while this is at most 1. At 0.25
    // a 200 wide slider is filled for 50.
    const float value = slider.normalizedValue();
    glm::vec4 fill = slider.fillColor;
    fill.w *= element.alpha;
    if (!(value > 0.0f) || !(fill.w > 0.0f)) return;
    UiRect r = element.rect;
    r.max.x = r.min.x + (r.max.x - r.min.x) * value;
    Emit(QuadOver(element, r, fill, nullptr), out);
}

void CanvasRenderer::AddText(const UiElement& element, const Text& text, std::vector<UiQuad>& out) {
    // A missing face falls back on the other one; without either no text is drawn.
    const Font* font = text.bold ? (bold_ ? bold_ : book_) : (book_ ? book_ : bold_);
    if (!font || text.text.empty() || !(text.fontSize > 0.0f)) return;
    glm::vec4 color = text.color;
    color.w *= element.alpha;
    if (!(color.w > 0.0f)) return;
    if (text.shadow) {
        // A font size of 30 gives 1.5, raised to the minimum of 2; a size of 80 gives 4. The y
        // offset is negative because canvas y runs up.
        const float d = std::max(kShadowMinOffset, text.fontSize * kShadowOffset);
        // The shadow of the whole block goes out before any of its face glyphs, so it cannot
        // darken a neighbouring letter.
        AddGlyphs(element, *font, {d, -d}, {0.0f, 0.0f, 0.0f, color.w * kShadowAlpha}, text, out);
    }
    AddGlyphs(element, *font, {0.0f, 0.0f}, color, text, out);
}

void CanvasRenderer::AddGlyphs(const UiElement& element, const Font& font, glm::vec2 offset, glm::vec4 color,
                               const Text& text, std::vector<UiQuad>& out) {
    const std::string_view all = text.text;
    const UiRect& r = element.rect;
    // An inverted rectangle counts as zero width, which the fit test below then skips.
    const float width = std::max(0.0f, r.max.x - r.min.x);
    const float lineHeight = text.fontSize;
    const float toCanvas = lineHeight / font.pixelHeight();
    // From a line's vertical centre down to its baseline, in baked pixels.
    const float baseline = -(font.ascent() + font.descent()) * 0.5f;
    const auto lines = static_cast<float>(std::count(all.begin(), all.end(), '\n') + 1);
    // Top of the block when its middle sits at the rectangle's middle. Two lines of 30 in a
    // rectangle from y 0 to 100 give 50 + 30 = 80, with line centres at 65 and 35.
    const float top = (r.min.y + r.max.y) * 0.5f + lines * lineHeight * 0.5f;

    std::size_t start = 0;
    // The <= lets a text ending in '\n' yield its last empty line, matching the count above; start
    // then passes the size and ends the loop.
    for (int index = 0; start <= all.size(); ++index) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;

        // LayoutLine appends, so the previous line's glyphs have to go first.
        glyphs_.clear();
        const float lineWidth = font.LayoutLine(line, glyphs_) * toCanvas;
        // The index still moves on, so a blank line keeps its height.
        if (glyphs_.empty()) continue;
        const float fit = lineWidth > width ? width / lineWidth : 1.0f;
        if (!(fit > 0.0f)) continue;
        const float k = toCanvas * fit;
        const float shown = lineWidth * fit;
        float x = r.min.x;
        if (text.alignment == Text::Alignment::Center) x = (r.min.x + r.max.x - shown) * 0.5f;
        if (text.alignment == Text::Alignment::Right) x = r.max.x - shown;
        // The baseline offset is scaled by k, so a shrunk line stays centred in its row. With
        // ascent 50, descent -14 and k 0.5, the pen sits 18 * 0.5 = 9 below the row's centre.
        const glm::vec2 origin = glm::vec2(x, top - (static_cast<float>(index) + 0.5f) * lineHeight + baseline * k) + offset;

        for (const Font::GlyphQuad& g : glyphs_) {
            const UiRect box{origin + g.min * k, origin + g.max * k};
            UiQuad quad = QuadOver(element, box, color, &font.atlas());
            quad.uvs[0] = g.uvMin;
            quad.uvs[1] = {g.uvMax.x, g.uvMin.y};
            quad.uvs[2] = g.uvMax;
            quad.uvs[3] = {g.uvMin.x, g.uvMax.y};
            Emit(quad, out);
        }
    }
}

}  // namespace engine
