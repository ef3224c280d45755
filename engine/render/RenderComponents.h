#pragma once
// The render module's components for object templates: MeshRenderer (its primitive by name or
// number: None, Box, RoundedBox, Sphere, Tube, Quad), SpriteRenderer, ParticleSystem.
// Each module registers its own components; RegisterEngineComponents (engine/EngineComponents.h)
// registers every module's at once.

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
