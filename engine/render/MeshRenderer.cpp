/*
 * Decides which mesh an object shows and derives its world box from that choice. mesh() prefers
 * the own mesh and falls back to the shared primitive, and worldBounds() asks mesh() rather than
 * looking itself. setPrimitive() and ownMesh() each undo the other's choice.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"

#include "engine/core/Transform.h"

namespace engine {

// The unique_ptr member rules out a defaulted copy, so an own mesh is cloned by hand and a null
// one stays null.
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

// The call alone changes what is shown: a renderer showing Box has an empty own mesh until the
// caller fills it.
Mesh& MeshRenderer::ownMesh() {
    if (!ownMesh_) ownMesh_ = std::make_unique<Mesh>();
    primitive_ = PrimitiveType::None;
    return *ownMesh_;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* shown = mesh();
    return TransformBounds(shown ? shown->bounds : Bounds{}, transform().localToWorldMatrix());
}

// The primitive is set through setPrimitive (it rebuilds the mesh): see RegisterRenderComponents.
void MeshRenderer::Fields(FieldVisitor& v) {
    v.Color("color", color);
    v.Field("emission", emission);
    v.Check(emission >= 0.0f && emission <= 1.0f, "emission", "must be 0 to 1");
    v.Field("glowSize", glowSize);
    v.Check(glowSize >= 0.0f && glowSize <= 100.0f, "glowSize", "must be 0 to 100");
    v.Color("glowColor", glowColor);
}

}  // namespace engine
