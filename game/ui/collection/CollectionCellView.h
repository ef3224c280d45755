#pragma once
// CollectionCellView: the base of a grid's cells. A cell is shown and hidden through the canvas
// group on its own object (a hidden cell keeps its place in the row but neither shows nor takes
// taps); a kind of cell overrides SetData and RefreshCellView to show its data.
// Does not: place itself (its row does) or hold data of its own here.

#include "engine/core/Component.h"
#include "game/ui/collection/FreshOnCopy.h"

#include <any>

namespace engine {
class CanvasGroup;
}

namespace rr {

class ICollectionCellView;

class CollectionCellView : public engine::Component {
public:
    /// The grid, set by the row when the cell is given data.
    ICollectionCellView* Delegate() const { return _delegate.value; }
    void SetDelegate(ICollectionCellView* grid) { _delegate.value = grid; }

    virtual void RefreshCellView() {}
    virtual void SetData(const std::any& /*data*/) {}

    /// Opacity 1 or 0, with taps and hit tests on or off with it.
    void SetVisible(bool visible);
    /// Whether the last SetVisible showed the cell (true until then).
    bool visible() const;

protected:
    CollectionCellView() = default;
    CollectionCellView(const CollectionCellView&) = default;

    /// Looks the canvas group up; a cell that overrides Awake calls this one.
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    FreshOnCopy<ICollectionCellView*> _delegate;
    engine::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace rr
