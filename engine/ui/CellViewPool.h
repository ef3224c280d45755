#pragma once
// CellViewPool: the views of a scrolled list's cells, kept per template so that a cell scrolled out
// of sight gives its view to the next cell drawn from the same template. A view is a copy of its
// template (Instantiate) made only when no free view of that template is left; a view given back
// is deactivated and waits under its parent.
// Does not: place or fill views (ScrollList and its data source do), or destroy them: they go with
// their parent.

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class CellViewPool {
public:
    /// An active view of `viewTemplate` under `parent`: a free one if there is one, else a new copy.
    GameObject& Take(const GameObject& viewTemplate, Transform& parent);
    /// Deactivates a view taken from here and keeps it for its template; false (and nothing done)
    /// for an object that is not a view of this pool in use.
    bool Give(GameObject& view);
    /// Whether `view` was taken from here and not given back.
    bool InUse(const GameObject& view) const;

    /// Views made so far (alive), and those of them waiting to be taken.
    std::size_t made() const;
    std::size_t free() const;

private:
    struct Entry {
        Ref<GameObject> view;
        std::uint64_t templateId = 0;  // the template's instanceId: the reuse identifier
        bool inUse = false;
    };
    Entry* Find(const GameObject& view);

    std::vector<Entry> entries_;
};

}  // namespace engine
