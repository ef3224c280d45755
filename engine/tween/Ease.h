#pragma once
// Ease: the easing curves of tweens, the usual set of sine, power, back and bounce curves.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased fraction for t in [0, 1] (0 -> 0, 1 -> 1; t outside is clamped). The back curves leave
/// [0, 1] on the way (they overshoot by about a tenth); the others stay inside.
float EaseValue(Ease ease, float t);

}  // namespace engine
