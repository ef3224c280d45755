#pragma once
// ShopContentCellView: one item of the shop list: its title, a gem icon for a gem pack, "+N" for
// the gems it holds, and a video icon when a rewarded video pays for it. A tap buys the item through
// the purchase flow; the outcome is logged.
// Does not: give the gems of a pack (the purchase flow records the purchase; nothing pays out yet).

#include "engine/core/Component.h"
#include "game/core/OwnedConnection.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace rr {

class ShopContent;

class ShopContentCellView final : public engine::Component {
    RR_COMPONENT(ShopContentCellView)
public:
    engine::GameObject* goHeadGem = nullptr;    ///< scene data: head icon of a gem pack
    engine::Text* txtTitle = nullptr;           ///< scene data
    engine::GameObject* goSubtitle = nullptr;   ///< scene data: the subtitle with its image
    engine::Text* txtSubtitle = nullptr;        ///< scene data
    engine::GameObject* goTailVideo = nullptr;  ///< scene data: tail icon and text of a video price
    engine::Button* button = nullptr;           ///< scene data: the tap on the cell

    std::shared_ptr<const ShopContent> shopContent;

    void SetData(std::shared_ptr<const ShopContent> item) { shopContent = std::move(item); }
    void RefreshCellView();
    void ActionOnCellClicked();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    OwnedConnection _click;
};

}  // namespace rr
