#include "tools/art/WheelSprites.h"

#include "tools/art/Sdf.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace rr::tool {
namespace {

constexpr int kSegments = 8;
constexpr float kRadius = 250.0f;   // the disc, rim included
constexpr float kRimWidth = 18.0f;

glm::vec4 Grey(float v) { return {v, v, v, 1.0f}; }

// The segment (0 straight up, counting clockwise) a point of the disc lies in.
int SegmentAt(glm::vec2 p) {
    const float step = glm::two_pi<float>() / kSegments;
    float clockwiseFromUp = std::atan2(p.x, p.y);  // 0 up, growing clockwise
    clockwiseFromUp += step * 0.5f;                 // segment 0 is centred on up
    if (clockwiseFromUp < 0.0f) clockwiseFromUp += glm::two_pi<float>();
    return static_cast<int>(clockwiseFromUp / step) % kSegments;
}

Picture WheelSegments() {
    Picture picture(512, 512);
    const Shape disc = [](glm::vec2 p) { return sdf::Circle(p, {0.0f, 0.0f}, kRadius); };
    // The faces: alternating shades, a little darker toward the centre.
    picture.Fill(disc, [](glm::vec2 p) {
        const float shade = SegmentAt(p) % 2 == 0 ? 1.0f : 0.8f;
        return Grey(shade * glm::mix(0.9f, 1.0f, sdf::Smooth(0.0f, kRadius, glm::length(p))));
    });
    // The spokes on the segments' edges.
    const float step = glm::two_pi<float>() / kSegments;
    std::vector<glm::vec2> ends;
    for (int i = 0; i < kSegments; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * step;  // clockwise from up
        ends.emplace_back(std::sin(a) * (kRadius - kRimWidth), std::cos(a) * (kRadius - kRimWidth));
    }
    picture.Fill(
        [ends](glm::vec2 p) {
            float d = 1e9f;
            for (const glm::vec2& end : ends) d = sdf::Union(d, sdf::Segment(p, {0.0f, 0.0f}, end, 2.5f));
            return d;
        },
        Grey(0.55f));
    // The rim, with a stud at each spoke.
    picture.Fill([](glm::vec2 p) { return std::fabs(glm::length(p) - (kRadius - kRimWidth * 0.5f)) - kRimWidth * 0.5f; },
                 Grey(0.62f));
    for (int i = 0; i < kSegments; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * step;
        const glm::vec2 at{std::sin(a) * (kRadius - kRimWidth * 0.5f), std::cos(a) * (kRadius - kRimWidth * 0.5f)};
        picture.Fill([at](glm::vec2 p) { return sdf::Circle(p, at, 6.0f); }, Grey(1.0f));
    }
    return picture;
}

Picture WheelPointer() {
    Picture picture(128, 160);
    const std::vector<glm::vec2> arrow{{-40.0f, 30.0f}, {40.0f, 30.0f}, {0.0f, -70.0f}};
    const Shape pointer = [arrow](glm::vec2 p) {
        return sdf::Union(sdf::Polygon(p, arrow) - 6.0f, sdf::Circle(p, {0.0f, 38.0f}, 40.0f));
    };
    // Light inside, a darker edge so it reads over the wheel's light segments.
    picture.Fill(pointer, [pointer](glm::vec2 p) { return Grey(glm::mix(0.6f, 1.0f, sdf::Smooth(0.0f, 6.0f, -pointer(p)))); });
    picture.Fill([](glm::vec2 p) { return sdf::Circle(p, {0.0f, 38.0f}, 14.0f); }, Grey(0.7f));
    return picture;
}

}  // namespace

std::vector<SpriteArt> WheelSprites() {
    std::vector<SpriteArt> sprites;
    sprites.push_back({"ui", "WheelSegments", WheelSegments()});
    sprites.push_back({"ui", "WheelPointer", WheelPointer()});
    return sprites;
}

}  // namespace rr::tool
