/*
 * Registers the render components with the given registry. MeshRenderer alone passes a reader,
 * because its primitive is private and its Fields() leaves it out. That reader goes through a
 * local value and the setter.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>([](MeshRenderer& c, ComponentFields& f) {
        // setPrimitive builds the primitive's mesh.
        PrimitiveType primitive = c.primitive();
        f.ReadEnum("primitive", primitive,
                   {{"None", PrimitiveType::None},
                    {"Box", PrimitiveType::Box},
                    {"RoundedBox", PrimitiveType::RoundedBox},
                    {"Sphere", PrimitiveType::Sphere},
                    {"Tube", PrimitiveType::Tube},
                    {"Quad", PrimitiveType::Quad}});
        // Called whatever was read, so running this reader also drops an own mesh.
        c.setPrimitive(primitive);
    });
    registry.Register<SpriteRenderer>();
    registry.Register<ParticleSystem>();
}

}  // namespace engine
