#pragma once
// PlayerMoveAlongSpline: carries the runner along a spline over a set time once Begin is called
// (by a scene binding). Each physics step the traveller moves on, and the runner takes its x and y
// and its x and z angles; the runner keeps its own z and its own heading.

#include "engine/core/Component.h"

namespace engine {
class SplineTraveller;
}

namespace rr {

class PlayerMoveAlongSpline final : public engine::Component {
    RR_COMPONENT(PlayerMoveAlongSpline)
public:
    engine::SplineTraveller* splineController = nullptr;  ///< set in the scene; rides the spline
    float eslapedTime = 0.0f;                              ///< seconds since Begin
    float totalTime = 0.0f;                                ///< seconds the whole spline takes

    /// Starts from the beginning of the spline.
    void Begin();
    bool isBegan() const { return _isBegan; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void FixedUpdate() override;

private:
    bool _isBegan = false;
};

}  // namespace rr
