/*
 * Paints one round badge per runner from signed distance shapes, which are negative inside and
 * positive outside. AccentFor picks the accent, PartsOf turns it into shapes, and Badge stacks
 * fills from back to front: outline, parts behind, rim, face, features, parts in front. The order
 * of the fills is what hides the joints, since a later fill covers an earlier one. Coordinates are
 * pixels from the picture's centre with y pointing up, so all shapes must stay within 128 of it,
 * outline included.
 */
#include "tools/art/AvatarSprites.h"

#include "tools/art/Sdf.h"

#include <array>
#include <utility>
#include <vector>

namespace rr::tool {
namespace {

// The badge's lowest point is -8 - 100 - 5 = -113. The antenna is the tightest fit at the top: 110
// + 11 + 5 = 126 of 128.
constexpr int kSide = 256;
constexpr glm::vec2 kBadge{0.0f, -8.0f};  // the badge sits low, leaving room above for ears and hair
constexpr float kRim = 100.0f;            // outer radius of the rim
constexpr float kFace = 90.0f;            // radius of the body-coloured face inside it
constexpr float kOutline = 5.0f;          // the dark line around the whole badge

// Looked up by avatar name, which must match exactly. The table's size also serves as the number
// of accents when AccentFor falls back to the ID, so a new accent needs a row here to be reachable
// that way.
constexpr std::array<std::pair<std::string_view, Accent>, 8> kShipped{{
    {"AvatarPip", Accent::HairTuft},
    {"AvatarJuno", Accent::PointedEars},
    {"AvatarRook", Accent::Cap},
    {"AvatarMira", Accent::Flower},
    {"AvatarBolt", Accent::Visor},
    {"AvatarKiko", Accent::RoundEars},
    {"AvatarSable", Accent::Headband},
    {"AvatarTaro", Accent::Antenna},
}};
static_assert(kShipped.size() == 8, "every accent is a shipped character's; AccentFor cycles through them by ID");

glm::vec4 Opaque(glm::vec3 rgb) {
    return {rgb, 1.0f};
}

// Rec. 709 weights; they add up to 1, so white gives 1 and a pure blue only 0.07.
float Luminance(glm::vec3 c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

glm::vec2 Mirror(glm::vec2 p) {
    return {-p.x, p.y};
}

// `features` colours just the mouth; the eyes use fixed colours.
struct Colours {
    glm::vec4 body, skin, limbs, outline, features;
};

// The parts of an accent: `behind` is drawn before the badge (ears, hair that stick out above it),
// `front` over the face. Either may be empty.
struct AccentParts {
    // Drawn before the rim, so its lower end may run under the badge and needs no exact fit.
    Shape behind;
    Shape behindDetail;  ///< drawn in skin colour over `behind` (the inside of ears)
    Shape front;
    Shape frontDetail;  ///< drawn in `detailColour` over `front`
    glm::vec4 detailColour{1.0f};
    bool ownEyes = false;  ///< the accent covers the eyes and draws its own
};

// Taking `rounding` off the distance grows the shape by that much and rounds its corners. The
// corners are moved into the closure because it outlives this call.
Shape Polygon(std::vector<glm::vec2> corners, float rounding = 0.0f) {
    return [corners = std::move(corners), rounding](glm::vec2 p) { return sdf::Polygon(p, corners) - rounding; };
}

// The shape and its mirror image across the vertical middle.
Shape Pair(Shape shape) {
    // Mirroring the queried point mirrors the shape, so callers describe the left one, at negative
    // x.
    return [shape = std::move(shape)](glm::vec2 p) { return sdf::Union(shape(p), shape(Mirror(p))); };
}

AccentParts PartsOf(Accent accent, const Colours& c) {
    AccentParts parts;
    switch (accent) {
        case Accent::HairTuft:
            // The three strands start at y 78 to 80, under the rim's top edge at 92, so they seem
            // to grow out from behind it.
            parts.behind = [](glm::vec2 p) {
                return sdf::Union(sdf::Segment(p, {0.0f, 80.0f}, {0.0f, 110.0f}, 10.0f),
                                  sdf::Union(sdf::Segment(p, {-16.0f, 78.0f}, {-30.0f, 106.0f}, 9.0f),
                                             sdf::Segment(p, {16.0f, 78.0f}, {30.0f, 106.0f}, 9.0f)));
            };
            break;
        case Accent::PointedEars:
            parts.behind = Pair(Polygon({{-92.0f, 28.0f}, {-30.0f, 84.0f}, {-90.0f, 110.0f}}, 6.0f));
            parts.behindDetail = Pair(Polygon({{-82.0f, 48.0f}, {-50.0f, 78.0f}, {-82.0f, 94.0f}}, 3.0f));
            break;
        case Accent::Cap:
            parts.front = [](glm::vec2 p) {
                // 48 - p.y is negative above y = 48, so the intersection keeps the top slice of
                // the rim's circle. The box added next is the brim, from x = -50 to 118, sticking
                // out on the right.
                const float dome = sdf::Intersect(sdf::Circle(p, kBadge, kRim), 48.0f - p.y);
                return sdf::Union(dome, sdf::Box(p, {34.0f, 48.0f}, {84.0f, 9.0f}, 8.0f));
            };
            parts.frontDetail = [](glm::vec2 p) { return sdf::Circle(p, {0.0f, 82.0f}, 7.0f); };
            parts.detailColour = c.skin;
            break;
        case Accent::Flower:
            // Five petals: every other corner of a five-pointed star is a petal's centre.
            parts.front = [corners = sdf::StarCorners({60.0f, 62.0f}, 17.0f, 17.0f, 5)](glm::vec2 p) {
                // A start value far larger than any distance in the picture, so the first petal
                // replaces it in the union.
                float petals = 1e9f;
                for (std::size_t i = 0; i < corners.size(); i += 2)
                    petals = sdf::Union(petals, sdf::Circle(p, corners[i], 14.0f));
                return petals;
            };
            parts.frontDetail = [](glm::vec2 p) { return sdf::Circle(p, {60.0f, 62.0f}, 10.0f); };
            parts.detailColour = glm::vec4(1.0f);
            break;
        case Accent::Visor:
            parts.front = [](glm::vec2 p) {
                // The box reaches 96 to either side, but at y = 25 the rim is only about 94 wide;
                // the intersection trims the ends to the round edge.
                return sdf::Intersect(sdf::Box(p, {0.0f, 25.0f}, {96.0f, 20.0f}, 18.0f), sdf::Circle(p, kBadge, kRim));
            };
            // Happy eyes shining through the visor.
            parts.frontDetail = Pair([](glm::vec2 p) {
                return sdf::Arc(p, {-32.0f, 18.0f}, 13.0f, 4.5f, glm::radians(25.0f), glm::radians(155.0f));
            });
            parts.detailColour = {0.75f, 0.95f, 1.0f, 1.0f};
            parts.ownEyes = true;
            break;
        case Accent::RoundEars:
            parts.behind = Pair([](glm::vec2 p) { return sdf::Circle(p, {-70.0f, 76.0f}, 30.0f); });
            parts.behindDetail = Pair([](glm::vec2 p) { return sdf::Circle(p, {-72.0f, 78.0f}, 16.0f); });
            break;
        case Accent::Headband:
            parts.front = [](glm::vec2 p) {
                // The band is wider than the badge and cut to its circle, while the tails stay
                // uncut so that they hang out on the right. The circle at x = 88 is the knot and
                // covers the tails' narrow ends.
                const float band =
                    sdf::Intersect(sdf::Box(p, {0.0f, 56.0f}, {120.0f, 11.0f}), sdf::Circle(p, kBadge, kRim));
                const float tails = sdf::Union(sdf::Polygon(p, {{86.0f, 60.0f}, {114.0f, 82.0f}, {116.0f, 60.0f}}),
                                               sdf::Polygon(p, {{86.0f, 52.0f}, {114.0f, 30.0f}, {118.0f, 50.0f}}));
                return sdf::Union(band, sdf::Union(tails - 3.0f, sdf::Circle(p, {88.0f, 56.0f}, 12.0f)));
            };
            break;
        case Accent::Antenna:
            parts.behind = [](glm::vec2 p) {
                return sdf::Union(sdf::Segment(p, {0.0f, 84.0f}, {16.0f, 106.0f}, 4.5f),
                                  sdf::Circle(p, {18.0f, 110.0f}, 11.0f));
            };
            break;
    }
    return parts;
}

Picture Badge(const RunnerLook& look) {
    Colours c;
    c.body = Opaque(look.body);
    c.skin = Opaque(look.skin);
    c.limbs = Opaque(look.limbs);
    c.outline = Opaque(look.body * 0.35f);
    // Dark features on a light face, light ones on a dark face.
    c.features =
        Luminance(look.body) < 0.3f ? glm::vec4(0.96f, 0.94f, 0.9f, 1.0f) : glm::vec4(0.12f, 0.09f, 0.13f, 1.0f);
    const AccentParts parts = PartsOf(AccentFor(look), c);

    const Shape rim = [](glm::vec2 p) { return sdf::Circle(p, kBadge, kRim); };
    Picture picture(kSide, kSide);
    picture.Matte(glm::vec3(c.outline));
    // One silhouette of rim and accent, grown by kOutline, gives a single dark line around the
    // whole figure with none between its parts. The detail shapes are left out, so they have to
    // lie within the parts they decorate.
    picture.Fill(
        [rim, behind = parts.behind, front = parts.front](glm::vec2 p) {
            float all = rim(p);
            if (behind) all = sdf::Union(all, behind(p));
            if (front) all = sdf::Union(all, front(p));
            return all - kOutline;
        },
        c.outline);
    if (parts.behind) picture.Fill(parts.behind, c.limbs);
    if (parts.behindDetail) picture.Fill(parts.behindDetail, c.skin);
    // Covers the inner ends of the parts behind; the face drawn next leaves a ring 10 wide of it
    // showing.
    picture.Fill(rim, c.limbs);
    picture.Fill([](glm::vec2 p) { return sdf::Circle(p, kBadge, kFace); }, c.body);
    // A soft shine on the upper left of the face.
    picture.Fill(
        [](glm::vec2 p) { return sdf::Arc(p, kBadge, 74.0f, 6.0f, glm::radians(112.0f), glm::radians(158.0f)); },
        glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    // Rosy cheeks, the skin's colour warmed toward pink.
    const glm::vec4 cheek(glm::mix(look.skin, glm::vec3(1.0f, 0.45f, 0.5f), 0.6f), 0.55f);
    // Each channel is 40% skin and 60% pink: a skin green of 0.8 becomes 0.32 + 0.27 = 0.59.
    picture.Fill(Pair([](glm::vec2 p) { return sdf::Circle(p, {-58.0f, -14.0f}, 12.0f); }), cheek);
    if (!parts.ownEyes) {
        // White, pupil and glint, each inside the one before: the pupil's centre is 4.2 off the
        // white's and 4.2 + 9.5 stays below 17. Being mirrored, both pupils sit toward the nose.
        picture.Fill(Pair([](glm::vec2 p) { return sdf::Circle(p, {-34.0f, 18.0f}, 17.0f); }), glm::vec4(1.0f));
        picture.Fill(Pair([](glm::vec2 p) {
                         return sdf::Circle(p, {-31.0f, 15.0f}, 9.5f);
                     }),
                     glm::vec4(0.1f, 0.08f, 0.12f, 1.0f));
        picture.Fill(Pair([](glm::vec2 p) { return sdf::Circle(p, {-27.0f, 19.0f}, 3.5f); }), glm::vec4(1.0f));
    }
    // 215 to 325 degrees is the bottom of the circle, which makes the mouth curve upward at its
    // ends.
    picture.Fill(
        [](glm::vec2 p) {
            return sdf::Arc(p, {0.0f, 4.0f}, 40.0f, 5.0f, glm::radians(215.0f), glm::radians(325.0f));
        },
        c.features);
    // Comes after the eyes and mouth so that a cap, visor or headband lies over the face.
    if (parts.front) picture.Fill(parts.front, c.limbs);
    if (parts.frontDetail) picture.Fill(parts.frontDetail, parts.detailColour);
    return picture;
}

}  // namespace

// The name decides first; the ID counts only for avatars not in the table, which may therefore
// share an accent with a shipped one.
Accent AccentFor(const RunnerLook& look) {
    for (const auto& [avatar, accent] : kShipped)
        if (avatar == look.avatarName) return accent;
    const int count = static_cast<int>(kShipped.size());
    // Adding `count` keeps negative IDs in range: -3 gives 5, RoundEars, and 10 gives 2, Cap. The
    // cast relies on the enum running from 0 without gaps.
    return static_cast<Accent>(((look.characterID % count) + count) % count);
}

std::string_view AccentName(Accent accent) {
    // No default case, so a compiler that checks switches can point out an accent without a name.
    switch (accent) {
        case Accent::HairTuft:
            return "hair tuft";
        case Accent::PointedEars:
            return "pointed ears";
        case Accent::Cap:
            return "cap";
        case Accent::Flower:
            return "flower";
        case Accent::Visor:
            return "visor";
        case Accent::RoundEars:
            return "round ears";
        case Accent::Headband:
            return "headband";
        case Accent::Antenna:
            return "antenna";
    }
    return "?";
}

std::vector<SpriteArt> AvatarSprites(const std::vector<RunnerLook>& looks) {
    std::vector<SpriteArt> sprites;
    // avatarName becomes the file name when the sprites are saved, so two looks sharing one would
    // end up in the same file.
    for (const RunnerLook& look : looks) sprites.push_back({"characteravatar", look.avatarName, Badge(look)});
    return sprites;
}

}  // namespace rr::tool
