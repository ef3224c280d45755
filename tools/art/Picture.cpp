#include "tools/art/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace rr::tool {
namespace {

constexpr int kGrid = 4;  // subsamples per pixel along each axis
// A pixel whose centre lies further than this from a shape's edge lies wholly on one side of it
// (the farthest subsample is 0.53 px from the centre).
constexpr float kEdgeMargin = 0.75f;
constexpr int kBlock = 8;  // pixels a side of the blocks whose layers are sorted out together

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// `top` (straight) over `below` (premultiplied), premultiplied.
glm::vec4 Over(glm::vec4 top, glm::vec4 below) {
    const float a = glm::clamp(top.w, 0.0f, 1.0f);
    return glm::vec4(glm::vec3(top) * a, a) + below * (1.0f - a);
}

}  // namespace

Picture::Picture(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        throw std::invalid_argument("a picture is 1 to 4096 pixels a side");
}

Picture& Picture::Fill(Shape shape, Paint paint) {
    layers_.push_back({std::move(shape), std::move(paint)});
    return *this;
}

Picture& Picture::Fill(Shape shape, glm::vec4 colour) {
    return Fill(std::move(shape), [colour](glm::vec2) { return colour; });
}

Picture& Picture::Wash(Paint paint) {
    layers_.push_back({nullptr, std::move(paint)});
    return *this;
}

Picture& Picture::Matte(glm::vec3 colour) {
    matte_ = colour;
    return *this;
}

Image Picture::Render() const {
    // Each layer is classified first for a block of pixels, then for each pixel of a block its
    // shape's edge crosses: a distance larger than the reach of the block (or pixel) from its centre
    // puts all of it on one side (the distances of Sdf.h never change faster than the point moves).
    // Only a pixel that an edge crosses, or a wash covers, is painted at each of its 16 subsamples.
    enum class Cover { Outside, Inside, Edge, Wash };
    Image image{width_, height_, std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4)};
    std::vector<Cover> blockCover(layers_.size());
    std::vector<Cover> cover(layers_.size());
    std::vector<glm::vec4> inside(layers_.size());  // the paint at the centre of a pixel wholly inside
    std::array<glm::vec2, kGrid * kGrid> offsets;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            offsets[static_cast<std::size_t>(j * kGrid + i)] = {(static_cast<float>(i) + 0.5f) / kGrid - 0.5f,
                                                                0.5f - (static_cast<float>(j) + 0.5f) / kGrid};
    const glm::vec2 half(static_cast<float>(width_) / 2.0f, static_cast<float>(height_) / 2.0f);
    const auto pixelCentre = [half](float x, float y) { return glm::vec2(x + 0.5f - half.x, half.y - (y + 0.5f)); };
    const auto classify = [](float d, float reach) {
        return d > reach ? Cover::Outside : d < -reach ? Cover::Inside : Cover::Edge;
    };

    for (int by = 0; by < height_; by += kBlock) {
        for (int bx = 0; bx < width_; bx += kBlock) {
            const int bw = std::min(kBlock, width_ - bx);
            const int bh = std::min(kBlock, height_ - by);
            const glm::vec2 blockCentre = pixelCentre(static_cast<float>(bx) + (static_cast<float>(bw) - 1.0f) / 2.0f,
                                                      static_cast<float>(by) + (static_cast<float>(bh) - 1.0f) / 2.0f);
            const float blockReach = std::hypot(static_cast<float>(bw), static_cast<float>(bh)) / 2.0f + kEdgeMargin;
            for (std::size_t l = 0; l < layers_.size(); ++l)
                blockCover[l] = layers_[l].shape ? classify(layers_[l].shape(blockCentre), blockReach) : Cover::Wash;

            for (int y = by; y < by + bh; ++y) {
                for (int x = bx; x < bx + bw; ++x) {
                    const glm::vec2 centre = pixelCentre(static_cast<float>(x), static_cast<float>(y));
                    bool uniform = true;  // no edge or wash: every subsample is alike
                    for (std::size_t l = 0; l < layers_.size(); ++l) {
                        cover[l] = blockCover[l] == Cover::Edge ? classify(layers_[l].shape(centre), kEdgeMargin)
                                                                : blockCover[l];
                        if (cover[l] == Cover::Inside) inside[l] = layers_[l].paint(centre);
                        if (cover[l] == Cover::Edge || cover[l] == Cover::Wash) uniform = false;
                    }
                    glm::vec4 sum(0.0f);  // premultiplied
                    for (std::size_t k = 0; k < (uniform ? 1 : offsets.size()); ++k) {
                        const glm::vec2 p = centre + offsets[k];
                        glm::vec4 sample(0.0f);
                        for (std::size_t l = 0; l < layers_.size(); ++l) {
                            switch (cover[l]) {
                                case Cover::Outside:
                                    break;
                                case Cover::Inside:
                                    sample = Over(inside[l], sample);
                                    break;
                                case Cover::Edge:
                                    if (layers_[l].shape(p) <= 0.0f) sample = Over(layers_[l].paint(p), sample);
                                    break;
                                case Cover::Wash:
                                    sample = Over(layers_[l].paint(p), sample);
                                    break;
                            }
                        }
                        sum += sample;
                    }
                    if (!uniform) sum /= static_cast<float>(offsets.size());
                    const std::uint8_t alpha = Byte(sum.w);
                    const glm::vec3 rgb = alpha > 0 ? glm::vec3(sum) / sum.w : matte_;
                    std::uint8_t* out = image.rgba.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
                    out[0] = Byte(rgb.x);
                    out[1] = Byte(rgb.y);
                    out[2] = Byte(rgb.z);
                    out[3] = alpha;
                }
            }
        }
    }
    return image;
}

}  // namespace rr::tool
