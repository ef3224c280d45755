#pragma once
// SplineShape: the cross-section a SplineMeshGenerator sweeps along a path: points in the path's
// frame (x sideways, y up), closed into a loop or left open as a strip.
// Faces point out of a closed shape whichever way it winds; an open strip faces to the left of the
// way its points run (a strip listed from left to right faces up).
// Does not: smooth or resample its points; each point becomes one vertex of every ring.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class SplineShape final : public Component {
    RR_COMPONENT(SplineShape)
public:
    void Fields(FieldVisitor& v) override;
    std::vector<glm::vec2> points;
    bool closed = true;

    /// The unit normal at each point (the mean of its edges' normals, facing as the file comment
    /// says), written into `out`, which keeps its storage.
    void Normals(std::vector<glm::vec2>& out) const;
    /// True when the faces come out of the points' winding as listed (see SplineMeshGenerator).
    bool FacesRightOfTravel() const;
};

}  // namespace engine
