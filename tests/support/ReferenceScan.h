#pragma once
// Looks through the bytes of copied components for pointers into the tree they were copied from:
// a reference left out of a component's declared Fields keeps pointing into the original after
// Instantiate, and shows up here whatever its type (a raw pointer, or the pointer inside a Ref).
// Declared Kept references are allowed to. Every object, transform and component of the original
// tree counts as "inside" (the whole of each, so that a pointer to a base class part is found too).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

class TreeRanges {
public:
    explicit TreeRanges(const engine::GameObject& root) { Add(root); }

    /// The part of the tree `address` lies in, or empty.
    std::string Find(std::uintptr_t address) const {
        for (const auto& [range, what] : ranges_)
            if (address >= range.first && address < range.second) return what;
        return {};
    }

private:
    void Add(const engine::GameObject& object) {
        Push(&object, sizeof(engine::GameObject), "object \"" + object.name() + "\"");
        for (const auto& c : object.components())
            Push(dynamic_cast<const void*>(c.get()), c->objectSize(),
                 std::string(c->typeName()) + " on \"" + object.name() + "\"");
        for (const engine::Transform* child : object.transform().children()) Add(child->gameObject());
    }
    void Push(const void* start, std::size_t size, std::string what) {
        const auto at = reinterpret_cast<std::uintptr_t>(start);
        ranges_.emplace_back(std::make_pair(at, at + size), std::move(what));
    }

    std::vector<std::pair<std::pair<std::uintptr_t, std::uintptr_t>, std::string>> ranges_;
};

/// The addresses of a component's Kept references (the members themselves).
inline std::set<std::uintptr_t> KeptSlots(engine::Component& component) {
    struct Collect final : engine::FieldVisitor {
        std::set<std::uintptr_t> slots;
        void Visit(const engine::ReferenceField& field) override {
            if (field.use == engine::FieldUse::Kept) slots.insert(reinterpret_cast<std::uintptr_t>(field.slot));
        }
    } collect;
    component.Fields(collect);
    return collect.slots;
}

/// Every pointer-sized word of the copy `component` that still holds what the same word of its
/// `original` holds and points into the original tree, described ("byte 48 points at BoxCollider
/// on \"Trigger\""); empty when there is none. Comparing with the original keeps stale bytes (the
/// unused inside of a string, padding) from counting: a forgotten reference is a copied one.
inline std::vector<std::string> PointersInto(engine::Component& component, engine::Component& original,
                                             const TreeRanges& tree) {
    std::vector<std::string> found;
    const std::set<std::uintptr_t> kept = KeptSlots(component);
    const auto* bytes = static_cast<const unsigned char*>(dynamic_cast<const void*>(&component));
    const auto* from = static_cast<const unsigned char*>(dynamic_cast<const void*>(&original));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    // The object's own name: a short name lives inside the string, and the rest of that buffer is
    // whatever the memory held before, in the copy and the original alike.
    const auto nameAt = reinterpret_cast<std::uintptr_t>(&component.name());
    for (std::size_t offset = 0; offset + sizeof(std::uintptr_t) <= component.objectSize(); offset += alignof(void*)) {
        if (kept.count(start + offset)) continue;
        if (start + offset >= nameAt && start + offset < nameAt + sizeof(std::string)) continue;
        std::uintptr_t word, was;
        std::memcpy(&word, bytes + offset, sizeof word);
        std::memcpy(&was, from + offset, sizeof was);
        if (word != was) continue;
        const std::string what = tree.Find(word);
        if (!what.empty()) found.push_back("byte " + std::to_string(offset) + " points at " + what);
    }
    return found;
}

/// PointersInto for every component of `copy` and its original, down both trees together (parts a
/// live copy added later, after the copied ones, are left out), each line naming the component.
inline std::vector<std::string> TreePointersInto(const engine::GameObject& copy, const engine::GameObject& original,
                                                 const TreeRanges& tree) {
    std::vector<std::string> found;
    const std::size_t n = std::min(copy.components().size(), original.components().size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::Component& c = *copy.components()[i];
        if (c.typeName() != original.components()[i]->typeName()) break;
        for (const std::string& line : PointersInto(c, *original.components()[i], tree))
            found.push_back(std::string(c.typeName()) + " on \"" + copy.name() + "\": " + line);
    }
    const int children = std::min(copy.transform().childCount(), original.transform().childCount());
    for (int i = 0; i < children; ++i)
        for (std::string& line : TreePointersInto(copy.transform().GetChild(i)->gameObject(),
                                                  original.transform().GetChild(i)->gameObject(), tree))
            found.push_back(std::move(line));
    return found;
}

/// Every pointer of the copy `copy` of `original` that still points into `original`, a line each.
inline std::string StalePointers(const engine::GameObject& copy, const engine::GameObject& original) {
    const TreeRanges tree(original);
    std::string all;
    for (const std::string& line : TreePointersInto(copy, original, tree)) all += "  " + line + "\n";
    return all;
}

}  // namespace rr::test
