#pragma once
// RegisterEngineComponents: every engine module's components on one registry, for the asset store
// of a game or a tool. It sits above the modules, so that none of them needs to know the others.

namespace engine {

class ComponentRegistry;

/// Physics, audio, render, spline, animation and user-interface components (each module's
/// Register...Components; the fields are each class's Fields).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
