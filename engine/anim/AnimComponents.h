#pragma once
// The animation module's components for object templates: AnimationPlayer (applyRootMotion,
// updateInFixedStep, alwaysAnimate).
// Each module registers its own components; RegisterEngineComponents (engine/EngineComponents.h)
// registers every module's at once.

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
