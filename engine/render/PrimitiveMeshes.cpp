#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Appends vertices and triangles to a mesh. Every triangle below is listed so that
// cross(b - a, c - a) points along the outward normal.
struct Builder {
    Mesh& mesh;

    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal) {
        mesh.vertices.push_back(position);
        mesh.normals.push_back(normal);
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Corners in order around the face, so that cross(b - a, c - a) is the outward normal.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// A square face of side 1 at distance 0.5 from the origin; cross(u, v) = n.
void Face(Builder& b, const glm::vec3& n, const glm::vec3& u, const glm::vec3& v) {
    const glm::vec3 c = n * 0.5f;
    const std::uint32_t first = b.Vertex(c - (u + v) * 0.5f, n);
    b.Vertex(c + (u - v) * 0.5f, n);
    b.Vertex(c + (u + v) * 0.5f, n);
    b.Vertex(c - (u - v) * 0.5f, n);
    b.Quad(first, first + 1, first + 2, first + 3);
}

Mesh MakeBox() {
    Mesh mesh;
    Builder b{mesh};
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Face(b, x, y, z);
    Face(b, -x, z, y);
    Face(b, y, z, x);
    Face(b, -y, x, z);
    Face(b, z, x, y);
    Face(b, -z, y, x);
    return mesh;
}

Mesh MakeQuad() {
    Mesh mesh;
    Builder b{mesh};
    Face(b, glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
    for (glm::vec3& v : mesh.vertices) v.z = 0.0f;  // in the xy plane itself
    for (const glm::vec3& v : mesh.vertices) mesh.uvs.emplace_back(v.x + 0.5f, v.y + 0.5f);
    return mesh;
}

Mesh MakeSphere() {
    constexpr int kStacks = 16;  // pole to pole
    constexpr int kSlices = 32;  // around y; the seam column is doubled
    Mesh mesh;
    Builder b{mesh};
    for (int i = 0; i <= kStacks; ++i) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / kStacks;  // from +y down
        for (int j = 0; j <= kSlices; ++j) {
            const float theta = kTau * static_cast<float>(j) / kSlices;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Vertex(n * 0.5f, n);
        }
    }
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (kSlices + 1) + j); };
    for (int i = 0; i < kStacks; ++i) {
        for (int j = 0; j < kSlices; ++j) {
            // Around the ring (theta) first, then down (phi): that order faces outwards. The rows at
            // the poles have one corner doubled, so they get one triangle each.
            if (i != 0) b.Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            if (i != kStacks - 1) b.Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return mesh;
}

// A flat cap fanned from `centre` over a ring of outline points; `flip` turns the fan over.
void Cap(Builder& b, const std::vector<glm::vec3>& ring, const glm::vec3& centre, const glm::vec3& normal, bool flip) {
    const std::uint32_t c = b.Vertex(centre, normal);
    const std::uint32_t first = c + 1;
    for (const glm::vec3& p : ring) b.Vertex(p, normal);
    const auto count = static_cast<std::uint32_t>(ring.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t p = first + k;
        const std::uint32_t q = first + (k + 1) % count;
        if (flip)
            b.Triangle(c, q, p);
        else
            b.Triangle(c, p, q);
    }
}

Mesh MakeTube() {
    constexpr int kSegments = 32;
    Mesh mesh;
    Builder b{mesh};
    std::vector<glm::vec3> back;
    std::vector<glm::vec3> front;
    for (int j = 0; j < kSegments; ++j) {
        const float theta = kTau * static_cast<float>(j) / kSegments;
        const glm::vec3 n(std::cos(theta), std::sin(theta), 0.0f);
        back.push_back(n * 0.5f + glm::vec3(0, 0, -0.5f));
        front.push_back(n * 0.5f + glm::vec3(0, 0, 0.5f));
        b.Vertex(back.back(), n);
        b.Vertex(front.back(), n);
    }
    for (int j = 0; j < kSegments; ++j) {
        const auto a = static_cast<std::uint32_t>(2 * j);
        const auto next = static_cast<std::uint32_t>(2 * ((j + 1) % kSegments));
        // Around (theta) first, then along +z: outwards.
        b.Quad(a, next, next + 1, a + 1);
    }
    // The outline runs counter-clockwise about +z: fanned as it is, a cap faces +z.
    Cap(b, front, glm::vec3(0, 0, 0.5f), glm::vec3(0, 0, 1), false);
    Cap(b, back, glm::vec3(0, 0, -0.5f), glm::vec3(0, 0, -1), true);
    return mesh;
}

Mesh MakeRoundedBox() {
    constexpr int kCornerSteps = 4;  // segments of each quarter circle
    constexpr float r = kRoundedBoxRadius;
    constexpr float inner = 0.5f - r;
    // The outline in the xz plane, counter-clockwise from +x towards +z, with its outward normals.
    std::vector<glm::vec3> outline;
    std::vector<glm::vec3> normals;
    const glm::vec2 corners[4] = {{inner, inner}, {-inner, inner}, {-inner, -inner}, {inner, -inner}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= kCornerSteps; ++s) {
            const float angle = kTau * (static_cast<float>(corner) + static_cast<float>(s) / kCornerSteps) / 4.0f;
            const glm::vec3 n(std::cos(angle), 0.0f, std::sin(angle));
            outline.push_back(glm::vec3(corners[corner].x, 0.0f, corners[corner].y) + n * r);
            normals.push_back(n);
        }
    }
    Mesh mesh;
    Builder b{mesh};
    const auto count = static_cast<std::uint32_t>(outline.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        b.Vertex(outline[k] + glm::vec3(0, -0.5f, 0), normals[k]);
        b.Vertex(outline[k] + glm::vec3(0, 0.5f, 0), normals[k]);
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t a = 2 * k;
        const std::uint32_t next = 2 * ((k + 1) % count);
        // Up (+y) first, then along the outline: outwards.
        b.Quad(a, a + 1, next + 1, next);
    }
    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (const glm::vec3& p : outline) {
        top.push_back(p + glm::vec3(0, 0.5f, 0));
        bottom.push_back(p + glm::vec3(0, -0.5f, 0));
    }
    // Counter-clockwise from +x towards +z is clockwise seen from above: fanned as it is, a cap faces -y.
    Cap(b, top, glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0), true);
    Cap(b, bottom, glm::vec3(0, -0.5f, 0), glm::vec3(0, -1, 0), false);
    return mesh;
}

std::array<Mesh, 5> MakeAll() {
    std::array<Mesh, 5> all{MakeBox(), MakeRoundedBox(), MakeSphere(), MakeTube(), MakeQuad()};
    for (Mesh& mesh : all) mesh.RecalculateBounds();
    return all;
}

}  // namespace

const Mesh* PrimitiveMesh(PrimitiveType type) {
    static const std::array<Mesh, 5> meshes = MakeAll();
    switch (type) {
        case PrimitiveType::None: return nullptr;
        case PrimitiveType::Box: return &meshes[0];
        case PrimitiveType::RoundedBox: return &meshes[1];
        case PrimitiveType::Sphere: return &meshes[2];
        case PrimitiveType::Tube: return &meshes[3];
        case PrimitiveType::Quad: return &meshes[4];
    }
    return nullptr;
}

}  // namespace engine
