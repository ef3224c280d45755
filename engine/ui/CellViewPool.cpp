/*
 * Each entry pairs a view with its template's instance id and an in-use mark. Take searches for an
 * idle match before it copies the template, Give clears the mark again, and the counts are worked
 * out from the entries when asked. Lookups are linear scans, and a destroyed view leaves an entry
 * whose reference reads null.
 */
#include "engine/ui/CellViewPool.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

GameObject& CellViewPool::Take(const GameObject& viewTemplate, Transform& parent) {
    const std::uint64_t id = viewTemplate.instanceId();
    for (Entry& e : entries_) {
        GameObject* view = e.view.get();
        // A view queued for destruction can still be reached through its reference, so it is
        // skipped explicitly; otherwise the caller would get a cell that soon vanishes.
        if (e.inUse || e.templateId != id || !view || view->destroyPending()) continue;
        e.inUse = true;
        if (view->transform().parent() != &parent) view->transform().SetParent(&parent, false);
        view->SetActive(true);
        return *view;
    }
    // A slot whose view was destroyed elsewhere is used again before the list grows.
    auto slot = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.view; });
    GameObject& copy = Instantiate(viewTemplate, &parent);
    copy.SetActive(true);
    const Entry entry{Ref<GameObject>(copy), id, true};
    // The slot search ignores inUse, so a view destroyed while shown frees its entry too.
    if (slot != entries_.end())
        *slot = entry;
    else
        entries_.push_back(entry);
    return copy;
}

CellViewPool::Entry* CellViewPool::Find(const GameObject& view) {
    for (Entry& e : entries_)
        if (e.view.get() == &view) return &e;
    return nullptr;
}

bool CellViewPool::Give(GameObject& view) {
    Entry* e = Find(view);
    if (!e || !e->inUse) return false;
    e->inUse = false;
    view.SetActive(false);
    return true;
}

bool CellViewPool::InUse(const GameObject& view) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.inUse && e.view.get() == &view; });
}

std::size_t CellViewPool::made() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.view); }));
}

std::size_t CellViewPool::free() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.view && !e.inUse; }));
}

}  // namespace engine
