/*
 * Copies the path's world point and rotation at relativePosition onto the object's transform each
 * time Refresh is called, and exposes both fields to the visitor.
 */
#include "engine/spline/SplineTraveller.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/spline/SplinePath.h"

namespace engine {

void SplineTraveller::Refresh() {
    if (!path) return;
    transform().SetPositionAndRotation(path->WorldPointAt(relativePosition), path->WorldRotationAt(relativePosition));
}

void SplineTraveller::Fields(FieldVisitor& v) {
    v.Reference("path", path);
    v.Field("relativePosition", relativePosition);
}

}  // namespace engine
