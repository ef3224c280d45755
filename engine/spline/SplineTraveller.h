#pragma once
// SplineTraveller: a marker that rides a path. Refresh puts its object at the path's world point
// and world rotation for relativePosition (0 to 1 by arc length; beyond 1 the path runs on straight).
// Does not: move by itself; its user sets the position and calls Refresh.

#include "engine/core/Component.h"

namespace engine {

class SplinePath;

class SplineTraveller final : public Component {
    RR_COMPONENT(SplineTraveller)
public:
    SplinePath* path = nullptr;  ///< must outlive the traveller (usually the same object tree)
    float relativePosition = 0.0f;

    /// Places the object on the path; does nothing without a path.
    void Refresh();
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
