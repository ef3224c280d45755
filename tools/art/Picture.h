#pragma once
// Picture: a sprite described as layers painted one over another, rendered to straight (not
// premultiplied) RGBA8 with 4 x 4 supersampling.
// Coordinates are pixels with the origin at the picture's centre and y up, so shapes can be placed
// by their geometry; row 0 of the rendered image is the top.
// Rendering is deterministic: the same layers give the same bytes.
// Does not: read or write files (engine/io/Png.h encodes the rendered image).

#include "engine/io/Png.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace rr::tool {

/// Signed distance in pixels at a point (Sdf.h): <= 0 inside.
using Shape = std::function<float(glm::vec2)>;
/// Straight red, green, blue and alpha (0 to 1) at a point.
using Paint = std::function<glm::vec4(glm::vec2)>;

/// Rows from the top, four bytes a pixel (red, green, blue, alpha), straight alpha.
using Image = engine::RgbaPixels;

class Picture {
public:
    Picture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints the inside of `shape` with `paint`, over what is already there.
    Picture& Fill(Shape shape, Paint paint);
    Picture& Fill(Shape shape, glm::vec4 colour);
    /// Paints everywhere with a soft `paint` whose alpha fades out by itself (glows, rays).
    Picture& Wash(Paint paint);
    /// The red, green and blue that fully transparent pixels keep (default white), so that filtering
    /// at an edge blends toward the drawing's own colour rather than toward black.
    Picture& Matte(glm::vec3 colour);

    Image Render() const;

private:
    struct Layer {
        Shape shape;  ///< null: a wash
        Paint paint;
    };

    int width_;
    int height_;
    glm::vec3 matte_{1.0f};
    std::vector<Layer> layers_;
};

}  // namespace rr::tool
