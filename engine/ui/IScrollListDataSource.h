#pragma once
// IScrollListDataSource: what a ScrollList asks about its cells: how many there are, how tall each
// is (canvas pixels), and the view that shows one. A view comes from ScrollList::DequeueView with
// the template the cell is drawn from, so views of the same template are recycled; the data source
// then fills it in (texts, images, listeners) for that cell.
// Does not: place views (the list does) or own them.

namespace engine {

class GameObject;
class ScrollList;

class IScrollListDataSource {
public:
    virtual ~IScrollListDataSource() = default;

    virtual int NumberOfCells(const ScrollList& list) = 0;
    /// The cell's height in canvas pixels (negative heights count as 0).
    virtual float CellSize(const ScrollList& list, int index) = 0;
    /// The view for cell `index`, filled in: list.DequeueView(template) for the cell's template.
    virtual GameObject& CellView(ScrollList& list, int index) = 0;
};

}  // namespace engine
