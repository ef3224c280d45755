#pragma once
// ShopData: the loading step that reads the shop catalogue from the shipped "ShopListJson" (the
// shop has no remote value). A file that is missing or cannot be read stops the step.

#include "engine/core/Component.h"
#include "game/app/IDependency.h"
#include "game/data/ShopContent.h"

#include <memory>
#include <vector>

namespace rr {

class ShopData : public engine::Component, public IDependency {
    RR_COMPONENT(ShopData)

public:
    std::vector<std::shared_ptr<const ShopContent>> listShopContent;

    void DoStuff(OnCompleted onCompleted) override;
};

}  // namespace rr
