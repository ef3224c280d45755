#pragma once
// The spline module's components for object templates: SplinePath (controlPoints: a list of
// {position, eulerAngles, orientationAnchor}; halfTurnSense 1 or -1; the curve is computed at
// once), SplineSpiral, SplineTraveller, SplineShape (points: a list of [x, y]), SplineMeshGenerator.
// Each module registers its own components; RegisterEngineComponents (engine/EngineComponents.h)
// registers every module's at once.

namespace engine {

class ComponentRegistry;

void RegisterSplineComponents(ComponentRegistry& registry);

}  // namespace engine
