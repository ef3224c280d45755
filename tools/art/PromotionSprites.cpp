/*
 * Builds three covers from one drawing routine and a table of names and colours. Nothing is
 * rendered here: each picture only collects layers, which are painted later in the order they were
 * added, so the sky has to come first and the note last.
 */
#include "tools/art/PromotionSprites.h"

#include "tools/art/Sdf.h"

#include <string>

namespace rr::tool {
namespace {

struct Cover {
    const char* name;
    glm::vec3 skyTop;
    glm::vec3 skyBottom;
    glm::vec3 platform;
};

constexpr int kSize = 256;
constexpr float kHalf = kSize / 2.0f;

Picture Draw(const Cover& cover) {
    Picture picture(kSize, kSize);
    const Shape whole = [](glm::vec2 p) { return sdf::Box(p, {0, 0}, {kHalf, kHalf}, 28.0f); };
    // `cover` is captured by value because the paint outlives this call and the caller's table: it
    // runs only when the picture is rendered.
    picture.Fill(whole, [cover](glm::vec2 p) {
        const float t = (p.y + kHalf) / kSize;  // 0 at the bottom, 1 at the top
        return glm::vec4(glm::mix(cover.skyBottom, cover.skyTop, t), 1.0f);
    });
    // A low sun, then platforms rising to the right as the runner's path does.
    picture.Fill([](glm::vec2 p) { return sdf::Circle(p, {58, 30}, 34); }, glm::vec4(1.0f, 0.95f, 0.8f, 0.85f));
    for (int i = 0; i < 4; ++i) {
        // Centres go from (-84, -80) to (84, -2); steps of 56 leave gaps of 8 between platforms 48
        // wide.
        const glm::vec2 centre{-84.0f + 56.0f * i, -80.0f + 26.0f * i};
        picture.Fill([centre](glm::vec2 p) { return sdf::Box(p, centre, {24, 7}, 5); }, glm::vec4(cover.platform, 1));
    }
    // A note above the last platform: a head and a stem with its flag.
    const Shape note = [](glm::vec2 p) {
        const float head = sdf::Circle(p, {-26, 26}, 15);
        const float stem = sdf::Segment(p, {-13, 28}, {-13, 84}, 4.5f);
        const float flag = sdf::Segment(p, {-13, 84}, {10, 66}, 4.5f);
        // The three parts overlap and form one shape, so the note is a single layer.
        return sdf::Union(head, sdf::Union(stem, flag));
    };
    picture.Fill(note, glm::vec4(1.0f));
    return picture;
}

}  // namespace

std::vector<SpriteArt> PromotionSprites() {
    const Cover covers[] = {
        {"PromoFallback1", {0.36f, 0.22f, 0.52f}, {0.98f, 0.55f, 0.32f}, {1.0f, 0.62f, 0.2f}},
        {"PromoFallback2", {0.04f, 0.06f, 0.2f}, {0.12f, 0.3f, 0.48f}, {0.2f, 0.85f, 0.78f}},
        {"PromoFallback3", {0.55f, 0.78f, 0.98f}, {0.98f, 0.82f, 0.86f}, {0.55f, 0.35f, 0.85f}},
    };
    std::vector<SpriteArt> sprites;
    for (const Cover& cover : covers) sprites.push_back({"promotions", cover.name, Draw(cover)});
    return sprites;
}

}  // namespace rr::tool
