#pragma once
// CanvasRenderer: turns the user interface into the frame's UI quads, in drawing order (see
// CanvasLayout.h for the order and the poses). For each element with some alpha left after its
// canvas groups:
//   Image   one quad, the sprite tinted by the colour (the plain colour without a sprite); a
//           Horizontal fill keeps the left part of the quad and its uvs, a Radial360 fill is passed
//           on for the backend to cut; 20 % darker while the Button beside it is pressed; the uvs
//           are mapped into the image's uvRect
//   Slider  the background across the whole rectangle, then the fill over normalizedValue of it
//   Text    a glyph quad per visible character: lines split at '\n' and centred as a block in the
//           rectangle, each aligned left, centred or right; a line wider than the rectangle is
//           shrunk to fit; with `shadow` a dark translucent copy a few pixels down and right first
// Under a RectMask each quad carries the mask's clip (UiQuad::clip) for the backend to cut it, and a
// quad wholly outside its clip is left out.
// Does not: load sprites or fonts (it is given them), or cut quads itself.

#include "engine/render/Font.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/CanvasLayout.h"

#include <span>
#include <vector>

namespace engine {

class Image;
class Slider;
class SpriteCache;
class Text;

class CanvasRenderer {
public:
    explicit CanvasRenderer(SpriteCache& sprites) : sprites_(&sprites) {}

    /// The faces for bold and book text; null: that text is not drawn.
    void SetFonts(const Font* bold, const Font* book);
    /// Appends the quads of everything under `roots` to `out`.
    void Gather(std::span<GameObject* const> roots, std::vector<UiQuad>& out);

private:
    void AddImage(const UiElement& element, const Image& image, std::vector<UiQuad>& out);
    void AddFocusOutline(const UiElement& element, std::vector<UiQuad>& out);
    void AddSlider(const UiElement& element, const Slider& slider, std::vector<UiQuad>& out);
    void AddText(const UiElement& element, const Text& text, std::vector<UiQuad>& out);
    void AddGlyphs(const UiElement& element, const Font& font, glm::vec2 offset, glm::vec4 color, const Text& text,
                   std::vector<UiQuad>& out);

    SpriteCache* sprites_;
    const Font* bold_ = nullptr;
    const Font* book_ = nullptr;
    std::vector<Font::GlyphQuad> glyphs_;  // one line's glyphs, reused
};

}  // namespace engine
