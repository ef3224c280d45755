#pragma once
// ScrollList: a vertical list of many cells that makes views only for the cells in sight. A data
// source (IScrollListDataSource) gives the number of cells, their heights and a view per cell; the
// list shows the cells that meet the viewport (and `margin` beyond it), one under the other from
// the top of the content by their heights, and gives the views of cells that leave it back to a
// pool per template (CellViewPool), so scrolling through the whole list makes only as many views
// as are in sight at once.
//
// The content (a child of the viewport, the views' parent) is laid out by the list: it spans the
// viewport's width, hangs from its top and is as tall as all cells; scrollPosition() is how far it
// is moved up, 0 at the first cell, maxScrollPosition() at the last cell's bottom on the viewport's.
// A view keeps its template's horizontal layout; the list sets its height and vertical place.
//
// Scrolling: a touch (touch 0, or mouse button 0) that begins on the viewport drags the content
// once it has moved more than dragThreshold canvas pixels up or down; from then on the touch is
// the list's (claimedTouch(): UiInput gives up a button press under it), and after it lifts the
// content runs on and slows down (ScrollMotion). Past an end it gives way with resistance and
// springs back. The mouse wheel over the viewport moves it by wheelStep per notch. All of it runs
// on unscaled time, so a list scrolls in a paused game.
//
// Clipping: the viewport gets a RectMask the first time the list lays out (unless it has one), so
// cells show and take taps only inside it.
// Does not: scroll sideways, account for a turned or scaled viewport, or hold the data source alive
// (it must outlive the list or be set to null).

#include "engine/core/Component.h"
#include "engine/ui/CellViewPool.h"
#include "engine/ui/ScrollMotion.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class IScrollListDataSource;
class RectTransform;

class ScrollList final : public Component {
    RR_COMPONENT(ScrollList)
public:
    ScrollList() = default;
    /// Copies the settings; the copy has no data source and no views.
    ScrollList(const ScrollList& other);
    void Fields(FieldVisitor& v) override;

    RectTransform* viewport = nullptr;  ///< the window onto the content; null: this object's own
    RectTransform* content = nullptr;   ///< moved by the scroll; the views' parent
    float margin = 100.0f;              ///< canvas pixels beyond the viewport whose cells are shown too
    float dragThreshold = 10.0f;        ///< canvas pixels a touch moves before it scrolls
    float wheelStep = 120.0f;           ///< canvas pixels per wheel notch
    float scrollDuration = 0.3f;        ///< seconds of an animated ScrollToCell
    ScrollMotion::Settings motion;

    /// Sets the source (null: no cells) and reloads.
    void SetDataSource(IScrollListDataSource* source);
    IScrollListDataSource* dataSource() const { return source_; }

    /// Asks the data source again for the number of cells and their heights, and for every view in
    /// sight; the scroll position stays, brought into the new range.
    void ReloadData();
    /// Gives every view in sight back and asks the data source for them again (their contents
    /// changed, the cells did not).
    void RefreshVisibleCells();
    /// For the data source: an active view of `viewTemplate`, recycled when one is free.
    GameObject& DequeueView(const GameObject& viewTemplate);

    /// Brings the cell's top to the viewport's top (or as near as the end of the list allows).
    void ScrollToCell(int index, bool animated = false);
    float scrollPosition() const { return motion_.position(); }
    /// Moves the content there at once (clamped into [0, maxScrollPosition()]), stopping any motion.
    void SetScrollPosition(float position);
    float maxScrollPosition() const { return motion_.maxPosition(); }
    bool dragging() const { return motion_.dragging(); }
    float velocity() const { return motion_.velocity(); }

    int cellCount() const { return static_cast<int>(offsets_.size()) - 1; }
    /// The top of cell `index` below the top of the content, canvas pixels (index cellCount(): the
    /// content's height).
    float CellOffset(int index) const { return offsets_.at(static_cast<std::size_t>(index)); }
    /// The first cell shown and how many are (a run of consecutive cells).
    int firstShownCell() const { return first_; }
    int shownCellCount() const { return static_cast<int>(shown_.size()); }
    /// The view showing cell `index`, or null when the cell is not shown.
    GameObject* ViewForCell(int index) const;
    const CellViewPool& views() const { return pool_; }

    /// True from the moment the current touch (or the last one, once lifted) scrolled this list
    /// until the next touch begins: a press it started is not a tap.
    bool claimedTouch() const { return claimed_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    enum class Tracking { None, Finger, Mouse };
    struct Shown {
        int cell = 0;
        Ref<GameObject> view;
    };

    RectTransform* Viewport() const;
    float ViewportHeight() const;
    void TrackPointer(float dt);
    void Press(glm::vec2 canvasPoint);
    void ClipToViewport();
    void Layout(bool remakeViews);
    void ShowCell(int cell, std::vector<Shown>& into);
    void HideAll();

    IScrollListDataSource* source_ = nullptr;
    ScrollMotion motion_;
    CellViewPool pool_;
    std::vector<float> offsets_{0.0f};  // cellCount() + 1 tops; the last is the content's height
    std::vector<Shown> shown_;          // cells first_ .. first_ + size - 1
    std::vector<Shown> next_;           // the next layout's, kept for its storage
    int first_ = 0;
    Tracking tracking_ = Tracking::None;
    int finger_ = 0;
    glm::vec2 pressedAt_{0.0f};  // canvas pixels
    glm::vec2 lastAt_{0.0f};
    bool claimed_ = false;
};

}  // namespace engine
