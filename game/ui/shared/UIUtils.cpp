/*
 * Writes the alpha into w, the fourth component of the image's colour vector.
 */
#include "game/ui/shared/UIUtils.h"

#include "engine/ui/Image.h"

namespace rr {

void UIUtils::SetImageAlpha(engine::Image& imgStar, float alpha) { imgStar.color.w = alpha; }

}  // namespace rr
