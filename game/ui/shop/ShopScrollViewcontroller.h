#pragma once
// ShopScrollViewcontroller: the shop list screen: a heading cell and then one cell per item of the
// shop catalogue (ShopData) in a scrolled list, over the home screen. Hidden when made; Show and
// Hide switch it at once; its close button hides it.
// Does not: sell anything itself (its item cells do, ShopContentCellView).

#include "engine/core/Component.h"
#include "engine/ui/IScrollListDataSource.h"
#include "game/core/OwnedConnection.h"

namespace engine {
class Button;
class CanvasGroup;
class ScrollList;
}  // namespace engine

namespace rr {

class ShopScrollViewcontroller final : public engine::Component, public engine::IScrollListDataSource {
    RR_COMPONENT(ShopScrollViewcontroller)
public:
    engine::CanvasGroup* canvasGroup = nullptr;          ///< scene data
    engine::ScrollList* scroller = nullptr;              ///< scene data
    engine::GameObject* headerCellTemplate = nullptr;    ///< scene data: a ShopHeaderCellView
    engine::GameObject* itemCellTemplate = nullptr;      ///< scene data: a ShopContentCellView
    engine::Button* btnClose = nullptr;                  ///< scene data: calls ActionBtnClose

    /// Opacity 1, takes taps (the list reloaded: the catalogue may have changed).
    void Show();
    /// Opacity 0, ignores taps.
    void Hide();
    void ActionBtnClose() { Hide(); }
    bool isShown() const;

    /// The heading and one cell per catalogue item.
    int NumberOfCells(const engine::ScrollList& list) override;
    /// The height of the heading template for cell 0, of the item template otherwise.
    float CellSize(const engine::ScrollList& list, int index) override;
    /// Cell 0: the heading; cell i: catalogue item i - 1, refreshed.
    engine::GameObject& CellView(engine::ScrollList& list, int index) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void SetShown(bool shown);

    OwnedConnection _close;
};

}  // namespace rr
