#pragma once
// EaseField: declares an Ease member of a component by the curve's name ("OutBounce"), so templates
// can set the easing of a component's tweens.
// Does not: ease anything (Ease.h does).

#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"

#include <string_view>

namespace engine {

inline void EaseField(FieldVisitor& v, std::string_view name, Ease& ease) {
    v.Enum(name, ease,
           {{"Linear", Ease::Linear},       {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
            {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
            {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
            {"InOutCubic", Ease::InOutCubic}, {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
            {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce}});
}

}  // namespace engine
