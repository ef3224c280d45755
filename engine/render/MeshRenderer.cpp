#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      color(other.color),
      emission(other.emission),
      glowSize(other.glowSize),
      glowColor(other.glowColor),
      primitive_(other.primitive_),
      ownMesh_(other.ownMesh_ ? std::make_unique<Mesh>(*other.ownMesh_) : nullptr) {}

void MeshRenderer::setPrimitive(PrimitiveType type) {
    primitive_ = type;
    ownMesh_.reset();
}

const Mesh* MeshRenderer::mesh() const { return ownMesh_ ? ownMesh_.get() : PrimitiveMesh(primitive_); }

Mesh& MeshRenderer::ownMesh() {
    if (!ownMesh_) ownMesh_ = std::make_unique<Mesh>();
    primitive_ = PrimitiveType::None;
    return *ownMesh_;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* shown = mesh();
    return TransformBounds(shown ? shown->bounds : Bounds{}, transform().localToWorldMatrix());
}

}  // namespace engine
