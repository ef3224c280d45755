#include "tools/art/IconSprites.h"

#include "tools/art/Sdf.h"

#include <fmt/format.h>

namespace rr::tool {
namespace {

constexpr int kSizes[] = {48, 64, 128, 256, 512};

// Drawn on a 256-unit square, scaled to the size, so every size shows the same picture.
Picture Draw(int size) {
    const float k = static_cast<float>(size) / 256.0f;
    const auto at = [k](glm::vec2 p) { return p / k; };  // a pixel of the picture, in units
    Picture picture(size, size);
    picture.Matte({0.16f, 0.12f, 0.35f});
    const Shape tile = [at, k](glm::vec2 p) { return sdf::Box(at(p), {0, 0}, {120, 120}, 34) * k; };
    picture.Fill(tile, [at](glm::vec2 p) {
        const float t = (at(p).y + 120.0f) / 240.0f;  // 0 at the bottom, 1 at the top
        return glm::vec4(glm::mix(glm::vec3(0.33f, 0.2f, 0.55f), glm::vec3(0.05f, 0.07f, 0.24f), t), 1.0f);
    });
    // A few stars in the sky.
    for (const glm::vec2 star : {glm::vec2{-78, 82}, glm::vec2{-30, 96}, glm::vec2{86, 20}, glm::vec2{-92, 30}})
        picture.Fill([at, k, star](glm::vec2 p) { return sdf::Circle(at(p), star, 3.5f) * k; },
                     glm::vec4(1.0f, 0.96f, 0.85f, 0.9f));
    // Platforms rising to the right, as the runner's path does, each lit on its top.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 centre{-70.0f + 70.0f * i, -78.0f + 22.0f * i};
        picture.Fill([at, k, centre](glm::vec2 p) { return sdf::Box(at(p), centre, {28, 9}, 6) * k; },
                     glm::vec4(1.0f, 0.62f, 0.2f, 1.0f));
        picture.Fill([at, k, centre](glm::vec2 p) { return sdf::Box(at(p), centre + glm::vec2{0, 5}, {24, 2.5f}, 2.5f) * k; },
                     glm::vec4(1.0f, 0.86f, 0.55f, 1.0f));
    }
    // The runner's jump from the first platform to the last: the runner on its arc, dots ahead of it.
    const auto arc = [](float u) { return glm::vec2{-70.0f + 140.0f * u, -56.0f + 44.0f * u + 200.0f * u * (1.0f - u)}; };
    for (int i = 4; i < 10; ++i) {
        const glm::vec2 dot = arc(static_cast<float>(i) / 10.0f);
        picture.Fill([at, k, dot](glm::vec2 p) { return sdf::Circle(at(p), dot, 3.0f) * k; },
                     glm::vec4(0.55f, 0.95f, 1.0f, 0.7f));
    }
    picture.Fill([at, k, arc](glm::vec2 p) { return sdf::Circle(at(p), arc(0.22f), 17) * k; },
                 glm::vec4(0.3f, 0.92f, 0.95f, 1.0f));
    // A note over the top of the arc: a head and a stem with its flag.
    const Shape note = [at, k](glm::vec2 p) {
        const glm::vec2 q = at(p);
        const float head = sdf::Circle(q, {36, 44}, 13);
        const float stem = sdf::Segment(q, {47, 46}, {47, 94}, 4.0f);
        const float flag = sdf::Segment(q, {47, 94}, {68, 78}, 4.0f);
        return sdf::Union(head, sdf::Union(stem, flag)) * k;
    };
    picture.Fill(note, glm::vec4(1.0f));
    return picture;
}

}  // namespace

std::vector<SpriteArt> IconSprites() {
    std::vector<SpriteArt> icons;
    for (const int size : kSizes) icons.push_back({fmt::format("{}x{}", size, size), "rhythm-runner", Draw(size)});
    return icons;
}

}  // namespace rr::tool
