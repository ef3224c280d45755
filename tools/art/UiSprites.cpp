#include "tools/art/UiSprites.h"

#include "tools/art/Sdf.h"
#include "tools/art/WheelSprites.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <utility>

namespace rr::tool {
namespace {

constexpr glm::vec4 kWhite{1.0f};

glm::vec4 Grey(float v, float alpha = 1.0f) {
    return {v, v, v, alpha};
}

// The star both star sprites share: its tips rounded by growing a slimmer star.
Shape StarShape() {
    auto corners = sdf::StarCorners({0.0f, -4.0f}, 52.0f, 25.0f, 5);
    return [corners = std::move(corners)](glm::vec2 p) { return sdf::Polygon(p, corners) - 6.0f; };
}

Picture Star() {
    Shape star = StarShape();
    Picture picture(128, 128);
    // White inside, turning a soft grey over the last few pixels before the edge.
    picture.Fill(star, [star](glm::vec2 p) { return Grey(glm::mix(0.7f, 1.0f, sdf::Smooth(0.0f, 11.0f, -star(p)))); });
    return picture;
}

Picture StarEmpty() {
    Shape star = StarShape();
    Picture picture(128, 128);
    // A band 9 pixels wide just inside the filled star's edge, so the two line up.
    picture.Fill([star](glm::vec2 p) { return std::fabs(star(p) + 4.5f) - 4.5f; }, kWhite);
    return picture;
}

Picture Light() {
    Picture picture(256, 256);
    picture.Wash([](glm::vec2 p) {
        const float r = glm::length(p);
        const float angle = std::atan2(p.y, p.x);
        // Ten broad rays with ten fainter ones between them, fading to nothing at 124 px.
        const float wave = std::cos(10.0f * angle);
        const float rays = std::pow(0.5f + 0.5f * wave, 2.5f);
        const float between = std::pow(0.5f - 0.5f * wave, 8.0f);
        const float fade = std::pow(glm::max(0.0f, 1.0f - r / 124.0f), 1.4f);
        const float core = std::exp(-(r / 26.0f) * (r / 26.0f));
        return glm::vec4(1.0f, 1.0f, 1.0f,
                         glm::clamp(fade * (0.85f * rays + 0.3f * between) + 0.8f * core, 0.0f, 1.0f));
    });
    return picture;
}

Picture Glow() {
    Picture picture(128, 128);
    picture.Wash([](glm::vec2 p) {
        const float t = glm::max(0.0f, 1.0f - glm::dot(p, p) / (60.0f * 60.0f));
        return glm::vec4(1.0f, 1.0f, 1.0f, std::pow(t, 2.5f));
    });
    return picture;
}

// The beat's ring that spreads from a rounded platform: bright at its rim, soft inside and out.
Picture Shockwave() {
    Picture picture(256, 256);
    picture.Wash([](glm::vec2 p) {
        const float r = glm::length(p);
        const float rim = std::exp(-((r - 110.0f) / 9.0f) * ((r - 110.0f) / 9.0f));
        const float inner = 0.25f * sdf::Smooth(40.0f, 110.0f, r) * (r < 110.0f ? 1.0f : 0.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, glm::clamp(rim + inner, 0.0f, 1.0f));
    });
    return picture;
}

Picture Circle() {
    Picture picture(128, 128);
    picture.Fill([](glm::vec2 p) { return sdf::Circle(p, {0.0f, 0.0f}, 60.0f); }, kWhite);
    return picture;
}

Picture Panel() {
    Picture picture(512, 256);
    const Shape panel = [](glm::vec2 p) { return sdf::Box(p, {0.0f, 0.0f}, {248.0f, 120.0f}, 44.0f); };
    picture.Fill(panel, [panel](glm::vec2 p) {
        const float inset = -panel(p);
        float v = 0.84f + 0.1f * sdf::Smooth(-100.0f, 100.0f, p.y);  // lighter toward the top
        v = glm::mix(v, 1.0f,
                     0.85f * sdf::Smooth(4.0f, 22.0f, inset) * sdf::Smooth(28.0f, 92.0f, p.y));  // the highlight
        v *= glm::mix(0.86f, 1.0f, sdf::Smooth(0.0f, 5.0f, inset));  // a slightly darker rim
        return Grey(v);
    });
    return picture;
}

Picture Gem() {
    // A brilliant seen from the side: three crown facets over three pavilion facets.
    const glm::vec2 t0{-26.0f, 46.0f}, t1{26.0f, 46.0f};
    const glm::vec2 g0{-56.0f, 20.0f}, g1{-20.0f, 20.0f}, g2{20.0f, 20.0f}, g3{56.0f, 20.0f};
    const glm::vec2 tip{0.0f, -46.0f};
    const std::pair<std::vector<glm::vec2>, float> facets[] = {
        {{g0, t0, g1}, 0.86f}, {{t0, t1, g2, g1}, 1.0f}, {{t1, g3, g2}, 0.74f},
        {{g0, g1, tip}, 0.7f}, {{g1, g2, tip}, 0.92f},   {{g2, g3, tip}, 0.58f},
    };
    Picture picture(128, 128);
    for (const auto& [corners, shade] : facets)
        picture.Fill([corners = corners](glm::vec2 p) { return sdf::Polygon(p, corners); }, Grey(shade));
    // A sparkle off its top left corner.
    auto sparkle = sdf::StarCorners({-47.0f, 46.0f}, 13.0f, 3.0f, 4);
    picture.Fill([sparkle = std::move(sparkle)](glm::vec2 p) { return sdf::Polygon(p, sparkle); }, kWhite);
    return picture;
}

Picture Home() {
    const std::vector<glm::vec2> roof{{-52.0f, 8.0f}, {52.0f, 8.0f}, {0.0f, 50.0f}};
    Picture picture(128, 128);
    picture.Fill(
        [roof](glm::vec2 p) {
            const float house =
                sdf::Union(sdf::Polygon(p, roof) - 4.0f, sdf::Union(sdf::Box(p, {0.0f, -22.0f}, {36.0f, 30.0f}, 4.0f),
                                                                    sdf::Box(p, {28.0f, 34.0f}, {7.0f, 13.0f}, 2.0f)));
            return sdf::Cut(house, sdf::Box(p, {0.0f, -36.0f}, {11.0f, 17.0f}, 4.0f));  // the door
        },
        kWhite);
    return picture;
}

Picture Pause() {
    Picture picture(128, 128);
    picture.Fill(
        [](glm::vec2 p) {
            return sdf::Union(sdf::Box(p, {-21.0f, 0.0f}, {12.0f, 42.0f}, 6.0f),
                              sdf::Box(p, {21.0f, 0.0f}, {12.0f, 42.0f}, 6.0f));
        },
        kWhite);
    return picture;
}

Picture Replay() {
    // A clockwise arrow around the centre: the ring runs from 75 degrees round to 360, the head at 75
    // points on clockwise.
    const float head = glm::radians(75.0f);
    const glm::vec2 radial(std::cos(head), std::sin(head));
    const glm::vec2 clockwise(radial.y, -radial.x);
    const glm::vec2 base = 38.0f * radial;
    const std::vector<glm::vec2> arrow{base - 2.0f * clockwise + 19.0f * radial, base + 20.0f * clockwise,
                                       base - 2.0f * clockwise - 19.0f * radial};
    Picture picture(128, 128);
    picture.Fill(
        [arrow, head](glm::vec2 p) {
            return sdf::Union(sdf::Arc(p, {0.0f, 0.0f}, 38.0f, 9.0f, head, glm::two_pi<float>()),
                              sdf::Polygon(p, arrow) - 2.0f);
        },
        kWhite);
    return picture;
}


// The icons below are white, about 100 px across in their 128 x 128 pictures, like Home and Pause.

Picture Close() {
    Picture picture(128, 128);
    picture.Fill(
        [](glm::vec2 p) {
            return sdf::Union(sdf::Segment(p, {-34.0f, -34.0f}, {34.0f, 34.0f}, 10.0f),
                              sdf::Segment(p, {-34.0f, 34.0f}, {34.0f, -34.0f}, 10.0f));
        },
        kWhite);
    return picture;
}

// A film camera with a play mark cut through its body: watch a video.
Picture Video() {
    const std::vector<glm::vec2> lens{{25.0f, -7.0f}, {50.0f, -24.0f}, {50.0f, 24.0f}, {25.0f, 7.0f}};
    const std::vector<glm::vec2> play{{-26.0f, -15.0f}, {-26.0f, 15.0f}, {0.0f, 0.0f}};
    Picture picture(128, 128);
    picture.Fill(
        [lens, play](glm::vec2 p) {
            const float camera = sdf::Union(sdf::Box(p, {-14.0f, 0.0f}, {34.0f, 28.0f}, 9.0f), sdf::Polygon(p, lens) - 3.0f);
            return sdf::Cut(camera, sdf::Polygon(p, play) - 2.0f);
        },
        kWhite);
    return picture;
}

// A shopping bag: a body a little wider at the bottom, its handle an arch over it.
Picture Shop() {
    const std::vector<glm::vec2> bag{{-42.0f, -46.0f}, {42.0f, -46.0f}, {35.0f, 16.0f}, {-35.0f, 16.0f}};
    Picture picture(128, 128);
    picture.Fill(
        [bag](glm::vec2 p) {
            const float body = sdf::Polygon(p, bag) - 5.0f;
            const float handle = sdf::Arc(p, {0.0f, 17.0f}, 20.0f, 6.0f, 0.0f, glm::pi<float>());
            // Two eyelets where the handle goes in.
            const float eyelets = sdf::Union(sdf::Circle(p, {-20.0f, 4.0f}, 4.5f), sdf::Circle(p, {20.0f, 4.0f}, 4.5f));
            return sdf::Cut(sdf::Union(body, handle), eyelets);
        },
        kWhite);
    return picture;
}

// A head over rounded shoulders.
Picture Character() {
    Picture picture(128, 128);
    picture.Fill(
        [](glm::vec2 p) {
            const float shoulders = sdf::Box(p, {0.0f, -42.0f}, {46.0f, 28.0f}, 26.0f);
            const float trunk = sdf::Intersect(shoulders, -(p.y + 50.0f));  // cut flat at the bottom
            return sdf::Union(trunk, sdf::Circle(p, {0.0f, 24.0f}, 23.0f));
        },
        kWhite);
    return picture;
}

// A gear: eight teeth round a wheel with a hole in the middle.
Picture Settings() {
    // Each tooth a trapezoid, narrower at its tip, turned into place (turning keeps distances).
    const std::vector<glm::vec2> tooth{{30.0f, -12.0f}, {49.0f, -7.5f}, {49.0f, 7.5f}, {30.0f, 12.0f}};
    Picture picture(128, 128);
    picture.Fill(
        [tooth](glm::vec2 p) {
            float gear = sdf::Circle(p, {0.0f, 0.0f}, 37.0f);
            for (int i = 0; i < 8; ++i) {
                const float a = glm::quarter_pi<float>() * static_cast<float>(i);
                const glm::vec2 q(std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y);
                gear = sdf::Union(gear, sdf::Polygon(q, tooth) - 3.0f);
            }
            return sdf::Cut(gear, sdf::Circle(p, {0.0f, 0.0f}, 15.0f));
        },
        kWhite);
    return picture;
}

// A padlock: a shackle over a body with a keyhole.
Picture Lock() {
    Picture picture(128, 128);
    picture.Fill(
        [](glm::vec2 p) {
            const float body = sdf::Box(p, {0.0f, -16.0f}, {40.0f, 31.0f}, 8.0f);
            const float shackle = sdf::Union(sdf::Arc(p, {0.0f, 16.0f}, 24.0f, 7.5f, 0.0f, glm::pi<float>()),
                                             sdf::Union(sdf::Segment(p, {-24.0f, 16.0f}, {-24.0f, 8.0f}, 7.5f),
                                                        sdf::Segment(p, {24.0f, 16.0f}, {24.0f, 8.0f}, 7.5f)));
            const float keyhole =
                sdf::Union(sdf::Circle(p, {0.0f, -10.0f}, 8.5f), sdf::Box(p, {0.0f, -24.0f}, {4.0f, 11.0f}, 2.0f));
            return sdf::Cut(sdf::Union(body, shackle), keyhole);
        },
        kWhite);
    return picture;
}

// A triangle pointing right, its corners rounded; shifted so that it looks centred.
Picture Play() {
    const std::vector<glm::vec2> triangle{{-30.0f, -42.0f}, {-30.0f, 42.0f}, {44.0f, 0.0f}};
    Picture picture(128, 128);
    picture.Fill([triangle](glm::vec2 p) { return sdf::Polygon(p, triangle) - 6.0f; }, kWhite);
    return picture;
}

}  // namespace

std::vector<SpriteArt> UiSprites() {
    std::vector<SpriteArt> sprites;
    const auto add = [&sprites](const char* name, Picture picture) {
        sprites.push_back({"ui", name, std::move(picture)});
    };
    add("Star", Star());
    add("StarEmpty", StarEmpty());
    add("Light", Light());
    add("Glow", Glow());
    add("Circle", Circle());
    add("Panel", Panel());
    add("Gem", Gem());
    add("Home", Home());
    add("Pause", Pause());
    add("Replay", Replay());
    add("Close", Close());
    add("Video", Video());
    add("Shop", Shop());
    add("Character", Character());
    add("Settings", Settings());
    add("Lock", Lock());
    add("Play", Play());
    add("shockwave", Shockwave());
    for (SpriteArt& wheel : WheelSprites()) sprites.push_back(std::move(wheel));
    return sprites;
}

}  // namespace rr::tool
