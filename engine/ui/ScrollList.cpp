/*
 * Turns a data source's cell heights into running offsets and pointer input into a scroll
 * position, then shows the run of cells that position brings into view. ReloadData builds the
 * offsets; Update feeds the pointer to motion_, steps it and calls Layout, where the content is
 * moved and views change hands. Layout also gives motion_ its range, so code that sets a position
 * lays out first. shown_ and first_ describe one consecutive run and must change together.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/IScrollListDataSource.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Everything not listed starts from its member initialiser, so offsets_ holds its single 0 and the
// pool is empty. A new setting has to be added to this list by hand or copies lose it.
ScrollList::ScrollList(const ScrollList& other)
    : Component(other),
      viewport(other.viewport),
      content(other.content),
      margin(other.margin),
      dragThreshold(other.dragThreshold),
      wheelStep(other.wheelStep),
      scrollDuration(other.scrollDuration),
      motion(other.motion) {}

void ScrollList::Fields(FieldVisitor& v) {
    v.Reference("viewport", viewport);
    v.Reference("content", content);
    v.Field("margin", margin);
    v.Field("dragThreshold", dragThreshold);
    v.Field("wheelStep", wheelStep);
    v.Field("scrollDuration", scrollDuration);
    v.Check(margin >= 0.0f && dragThreshold >= 0.0f && scrollDuration >= 0.0f, "margin",
            "margin, dragThreshold and scrollDuration must not be negative");
    v.Range("decelerationRate", motion.decelerationRate, 0.0f, 1.0f);
    v.Field("elasticity", motion.elasticity);
    v.Range("resistance", motion.resistance, 0.0f, 1.0f);
    v.Field("stopSpeed", motion.stopSpeed);
}

void ScrollList::SetDataSource(IScrollListDataSource* source) {
    source_ = source;
    ReloadData();
}

void ScrollList::ReloadData() {
    const int count = source_ ? std::max(0, source_->NumberOfCells(*this)) : 0;
    // One entry more than there are cells, so back() is the content height even with no cells.
    // Heights 100, 50 and 80 give 0, 100, 150, 230.
    offsets_.resize(static_cast<std::size_t>(count) + 1);
    offsets_[0] = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float size = source_->CellSize(*this, i);
        const auto at = static_cast<std::size_t>(i);
        // Negative or non-finite heights count as 0, which keeps the offsets from ever decreasing;
        // the binary searches in Layout need them sorted.
        offsets_[at + 1] = offsets_[at] + (std::isfinite(size) && size > 0.0f ? size : 0.0f);
    }
    Layout(true);
}

void ScrollList::RefreshVisibleCells() { Layout(true); }

GameObject& ScrollList::DequeueView(const GameObject& viewTemplate) {
    return pool_.Take(viewTemplate, content ? content->transform() : transform());
}

void ScrollList::ScrollToCell(int index, bool animated) {
    if (cellCount() == 0) return;
    const float target = CellOffset(std::clamp(index, 0, cellCount() - 1));
    Layout(false);  // the range as the viewport is now
    if (animated) {
        motion_.AnimateTo(target, scrollDuration);
        return;
    }
    motion_.SetPosition(target);
    Layout(false);
}

void ScrollList::SetScrollPosition(float position) {
    // The first layout refreshes the range that limits the position; the second moves the content
    // and views at once instead of at the next Update.
    Layout(false);
    motion_.SetPosition(position);
    Layout(false);
}

GameObject* ScrollList::ViewForCell(int index) const {
    const int at = index - first_;
    if (at < 0 || at >= shownCellCount()) return nullptr;
    return shown_[static_cast<std::size_t>(at)].view.get();
}

RectTransform* ScrollList::Viewport() const { return viewport ? viewport : gameObject().GetComponent<RectTransform>(); }

float ScrollList::ViewportHeight() const {
    const RectTransform* rect = Viewport();
    return rect ? std::max(0.0f, rect->rect().size().y) : 0.0f;
}

void ScrollList::Update() {
    // Copied every frame so that changes to the public settings take effect. DragBy moves the
    // content during a drag, so Step runs only without one, and Layout comes last to show the
    // result.
    motion_.settings = motion;
    const float dt = Time::unscaledDeltaTime();
    TrackPointer(dt);
    if (!motion_.dragging()) motion_.Step(dt);
    Layout(false);
}

void ScrollList::OnDisable() {
    // A lift while disabled could go unseen, so the drag is ended here rather than left open.
    if (tracking_ != Tracking::None) motion_.EndDrag();
    tracking_ = Tracking::None;
    claimed_ = false;
}

void ScrollList::Press(glm::vec2 canvasPoint) {
    pressedAt_ = lastAt_ = canvasPoint;
    motion_.BeginDrag();  // a finger on a running list stops it
}

void ScrollList::TrackPointer(float dt) {
    const Input& input = gameObject().engine().input();
    const CanvasMapping mapping = CanvasMapping::Current(gameObject().engine());
    const RectTransform* rect = Viewport();
    const auto onViewport = [&](glm::vec2 canvasPoint) { return rect && rect->rect().Contains(canvasPoint); };

    if (tracking_ == Tracking::None) {
        // As UiInput does: touch 0 when a finger is down, else the mouse button.
        if (input.touchCount() > 0) {
            const Touch& touch = input.GetTouch(0);
            if (touch.phase != TouchPhase::Began) return;
            // Cleared before the viewport test, so a touch beginning outside the list also ends
            // the last claim.
            claimed_ = false;
            const glm::vec2 at = mapping.ToCanvas(touch.position);
            if (!onViewport(at)) return;
            tracking_ = Tracking::Finger;
            finger_ = touch.fingerId;
            Press(at);
        } else if (input.GetMouseButtonDown(0)) {
            claimed_ = false;
            const glm::vec2 at = mapping.ToCanvas(input.mousePosition());
            if (!onViewport(at)) return;
            tracking_ = Tracking::Mouse;
            Press(at);
        } else if (const float wheel = input.mouseScrollDelta().y; wheel != 0.0f && onViewport(mapping.ToCanvas(input.mousePosition()))) {
            motion_.ScrollBy(-wheel * wheelStep);  // turned away from the user: towards the top
        }
        return;
    }

    bool held = false;
    glm::vec2 pixel{0.0f};
    if (tracking_ == Tracking::Mouse) {
        held = input.GetMouseButton(0);
        pixel = input.mousePosition();
    } else {
        // Followed by id, since touch 0 may be another finger by now. A finger missing from the
        // list leaves held false and ends the drag.
        for (const Touch& touch : input.touches()) {
            if (touch.fingerId != finger_) continue;
            held = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
            pixel = touch.position;
        }
    }
    if (!held) {
        tracking_ = Tracking::None;
        motion_.EndDrag();
        return;
    }
    const glm::vec2 at = mapping.ToCanvas(pixel);
    if (!claimed_ && std::fabs(at.y - pressedAt_.y) > dragThreshold) {
        // With a threshold of 10, a press at y 500 now at 515 sets lastAt_.y to 510, so the first
        // drag is 5; at 485 they are 490 and -5.
        claimed_ = true;
        // The content follows from the threshold on, so it does not jump by the threshold.
        lastAt_.y = pressedAt_.y + std::copysign(dragThreshold, at.y - pressedAt_.y);
    }
    // Finger up, content up: later cells come into sight.
    motion_.DragBy(claimed_ ? at.y - lastAt_.y : 0.0f, dt);
    if (claimed_) lastAt_ = at;
}

void ScrollList::HideAll() {
    for (Shown& s : shown_)
        if (GameObject* view = s.view.get()) pool_.Give(*view);
    shown_.clear();
}

void ScrollList::ShowCell(int cell, std::vector<Shown>& into) {
    GameObject& view = source_->CellView(*this, cell);
    if (!pool_.InUse(view)) {
        Log::Error("ScrollList: a cell view must come from DequeueView; the cell is left empty");
        // The placeholder keeps one entry per cell, which the index arithmetic in ViewForCell and
        // Layout depends on.
        into.push_back({cell, nullptr});
        return;
    }
    if (auto* rect = view.GetComponent<RectTransform>()) {
        // Anchor and pivot both at the top make the offset simply minus the cell's top: offsets
        // 100 and 150 give y -100 and height 50.
        rect->anchorMin.y = rect->anchorMax.y = 1.0f;
        rect->pivot.y = 1.0f;
        rect->anchoredPosition.y = -CellOffset(cell);
        rect->sizeDelta.y = CellOffset(cell + 1) - CellOffset(cell);
    }
    into.push_back({cell, Ref<GameObject>(view)});
}

void ScrollList::ClipToViewport() {
    RectTransform* rect = Viewport();
    if (!rect || gameObject().isTemplate()) return;
    GameObject& object = rect->gameObject();
    if (!object.GetComponent<RectMask>()) object.AddComponent<RectMask>();  // one switched off stays off
}

void ScrollList::Layout(bool remakeViews) {
    ClipToViewport();
    const float view = ViewportHeight();
    const float height = offsets_.back();
    motion_.SetRange(height - view, view);
    if (content) {
        content->anchorMin = {0.0f, 1.0f};
        content->anchorMax = {1.0f, 1.0f};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0.0f, height};
        content->anchoredPosition = {0.0f, motion_.position()};
    }

    // Cells meeting [top, bottom) of the content, tops measured downwards.
    const float top = motion_.position() - margin;
    const float bottom = motion_.position() + view + margin;
    const auto tops = offsets_.begin();
    const auto ends = offsets_.end() - 1;
    // With ten cells of 100, margin 100, position 250 and a view of 300, top is 150 and bottom
    // 650. The first cell end beyond 150 is 200, giving first 1; the first cell top at or past 650
    // is 700, giving last 7, so cells 1 to 6 are shown.
    int first = static_cast<int>(std::upper_bound(tops + 1, offsets_.end(), top) - (tops + 1));
    int last = static_cast<int>(std::lower_bound(tops, ends, bottom) - tops);
    if (!source_ || !content || view <= 0.0f) first = last = 0;
    first = std::min(first, last);

    if (remakeViews) HideAll();
    // After HideAll shown_ is empty, so shownEnd equals first_ and the loop below asks the source
    // for every cell anew.
    const int shownEnd = first_ + shownCellCount();
    if (!remakeViews && first == first_ && last == shownEnd) return;
    // Views leaving sight go back first, so the cells coming in can take them.
    for (Shown& s : shown_) {
        if (s.cell >= first && s.cell < last) continue;
        if (GameObject* v = s.view.get()) pool_.Give(*v);
    }
    next_.clear();
    for (int cell = first; cell < last; ++cell) {
        if (cell >= first_ && cell < shownEnd)
            next_.push_back(shown_[static_cast<std::size_t>(cell - first_)]);
        else
            ShowCell(cell, next_);
    }
    std::swap(shown_, next_);
    first_ = first;
}

}  // namespace engine
