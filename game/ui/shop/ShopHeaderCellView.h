#pragma once
// ShopHeaderCellView: the first cell of the shop list, its heading; nothing in it changes.

#include "engine/core/Component.h"

namespace rr {

class ShopHeaderCellView final : public engine::Component {
    RR_COMPONENT(ShopHeaderCellView)
};

}  // namespace rr
