#pragma once
// MeshRenderer: shows a mesh at its object's transform in one colour. The mesh is either a shared
// primitive (PrimitiveMesh) or one of the renderer's own (the spline mesh generator writes one),
// never both: choosing a primitive drops the own mesh, asking for the own mesh clears the primitive.
// Does not: draw (the renderer backend reads it) or hold materials and textures.

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class MeshRenderer final : public Component {
    RR_COMPONENT(MeshRenderer)
public:
    void Fields(FieldVisitor& v) override;
    MeshRenderer() = default;
    /// Colour, emission, glow and primitive; an own mesh is copied, so the copy edits its own.
    MeshRenderer(const MeshRenderer& other);

    glm::vec4 color{1.0f};  ///< linear red, green, blue, alpha, each 0 to 1
    float emission = 0.0f;  ///< 0: lit by the scene's light; 1: its full colour whatever the light
    float glowSize = 0.0f;  ///< >0: a soft halo of this diameter (world units) around the object's position
    glm::vec4 glowColor{1.0f, 1.0f, 1.0f, 0.6f};

    PrimitiveType primitive() const { return primitive_; }
    /// Shows the shared primitive mesh (None: nothing) and drops any own mesh.
    void setPrimitive(PrimitiveType type);

    /// The mesh shown: the own mesh, else the primitive's, else null.
    const Mesh* mesh() const;
    bool hasOwnMesh() const { return ownMesh_ != nullptr; }
    /// The renderer's own mesh, made empty on first use; from then on it is what is shown.
    Mesh& ownMesh();

    /// The mesh's local bounds through the object's localToWorldMatrix; without a mesh, a zero box
    /// at the object's position.
    Bounds worldBounds() const;

private:
    PrimitiveType primitive_ = PrimitiveType::None;
    std::unique_ptr<Mesh> ownMesh_;
};

}  // namespace engine
