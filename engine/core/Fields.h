#pragma once
// Fields: a component declares its fields once, in `void Fields(FieldVisitor& v)`, and everything
// that copies, remaps or reads them walks that one declaration:
//   - Instantiate copies a component with its copy constructor, then walks its references and points
//     those that name a part of the copied tree at the part's copy (RemapDeclaredReferences);
//   - the template reader reads a template's members by the declared names (TemplateFieldReader);
//   - the reference tests walk every registered kind the same way.
// A field left out of the declaration is neither read from templates nor remapped.
//
// The pointer rule (what a component may hold, and how it says so):
//   - `T*` (raw): only to objects, transforms and components of the component's own template tree;
//     they are copied and destroyed together, so the pointer can never dangle. Declare it with
//     Reference (read from templates by path) or Internal (state made by code, remapped only).
//   - `Ref<T>` (engine/core/Object.h): anything that can be destroyed first: another tree, a scene
//     object, a pooled object, a run-wide service. Declared the same way; it reads null once its
//     object is gone.
//   - `shared_ptr<const T>`: shared read-only records (songs, settings); never declared.
//   - Kept: a pointer that must go on naming the original even when it lies inside the copied tree
//     (a reloader holding the template it copies). Declare it with Kept, so that readers of the
//     declaration know it is not forgotten.
// A reference that points outside the copied tree is copied as it is.
//
// Plain values (numbers, flags, texts, vectors, colours, enumerations) are declared too when a
// template may set them; the copy constructor copies them, so only the template reader uses them.
// Check states a condition on the values just declared; only the template reader acts on it.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// How a declared reference is used.
enum class FieldUse : std::uint8_t {
    Template,  ///< set by templates (by path) or by the scene builder; remapped on copy
    Internal,  ///< state the component makes itself; remapped on copy, never read from a template
    Kept,      ///< copied as it is, even when it names a part of the copied tree
};

/// One declared reference (a single pointer, a Ref or a list of either), type-erased so that a
/// visitor needs no template per field type. `slot` is the member itself.
struct ReferenceField {
    std::string_view name;
    FieldUse use = FieldUse::Template;
    /// What the member needs, for error texts: "an object", or the component's type name.
    std::string_view needs;
    void* slot = nullptr;
    bool list = false;
    std::size_t (*count)(void* slot) = nullptr;
    void (*resize)(void* slot, std::size_t count) = nullptr;  ///< lists only
    /// The object item `index` names (the GameObject of a transform), or null.
    Object* (*get)(void* slot, std::size_t index) = nullptr;
    /// Points item `index` at `target` itself (a copy); false when `target` is not of the kind.
    bool (*set)(void* slot, std::size_t index, Object* target) = nullptr;
    /// Points item `index` at `object`, or at its component of the kind; false when it has none.
    bool (*setOn)(void* slot, std::size_t index, GameObject& object) = nullptr;
};

namespace fields_detail {
template <class T>
struct Traits;
}  // namespace fields_detail

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    /// Every declared reference comes here.
    virtual void Visit(const ReferenceField& field) = 0;

    // Plain values. The defaults ignore them: only the template reader reads values.
    virtual void Value(std::string_view, bool&) {}
    virtual void Value(std::string_view, std::int32_t&) {}
    virtual void Value(std::string_view, float&) {}
    virtual void Value(std::string_view, std::string&) {}
    virtual void Value(std::string_view, glm::vec2&) {}
    virtual void Value(std::string_view, glm::vec3&) {}
    /// A float within [low, high]. The template reader also refuses any number that is not finite or
    /// lies beyond ±1e6 (ComponentFields.h), whether declared with Range or with Field.
    virtual void Range(std::string_view, float&, float /*low*/, float /*high*/) {}
    /// A whole number within [low, high] (counts and sizes: give every one a bound).
    virtual void Range(std::string_view, std::int32_t&, std::int32_t /*low*/, std::int32_t /*high*/) {}
    /// A colour: red, green, blue and alpha from 0 to 1 (alpha 1 when a template gives three).
    virtual void Color(std::string_view, glm::vec4&) {}
    /// An enumeration by name or number; `value` holds the number.
    virtual void EnumValue(std::string_view, int& /*value*/, const std::vector<std::pair<std::string_view, int>>&) {}
    /// A condition the values declared so far must meet, with what `name` must be otherwise.
    virtual void Check(bool /*ok*/, std::string_view /*name*/, std::string_view /*why*/) {}
    /// Whether the visitor looks at values at all (the copy's remapping does not, and costs nothing).
    virtual bool readsValues() const { return false; }

    /// A reference a template or the scene builder sets (T*, Ref<T>, or a vector of either).
    template <class Slot>
    void Reference(std::string_view name, Slot& slot) {
        Visit(fields_detail::Traits<Slot>::Make(name, FieldUse::Template, slot));
    }
    /// A reference the component sets itself: remapped on copy, not read from templates.
    template <class Slot>
    void Internal(std::string_view name, Slot& slot) {
        Visit(fields_detail::Traits<Slot>::Make(name, FieldUse::Internal, slot));
    }
    /// A reference copied as it is, even into the copied tree (see the file comment).
    template <class Slot>
    void Kept(std::string_view name, Slot& slot) {
        Visit(fields_detail::Traits<Slot>::Make(name, FieldUse::Kept, slot));
    }

    /// A plain value of one of the kinds Value takes.
    template <class T>
    void Field(std::string_view name, T& value) {
        Value(name, value);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Enum(std::string_view name, E& value, std::initializer_list<std::pair<std::string_view, E>> names) {
        if (!readsValues()) return;
        std::vector<std::pair<std::string_view, int>> table;
        table.reserve(names.size());
        for (const auto& [text, item] : names) table.emplace_back(text, static_cast<int>(item));
        int number = static_cast<int>(value);
        EnumValue(name, number, table);
        value = static_cast<E>(number);
    }
};

namespace fields_detail {

// What a pointer of type T* names as an Object, and how to point it at one.
template <class T>
struct Pointee {
    static Object* Get(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Transform>)
            return TransformObject(p);
        else if constexpr (std::is_base_of_v<Object, T>)
            return const_cast<Object*>(static_cast<const Object*>(p));
        else
            return dynamic_cast<Object*>(p);
    }
    static T* From(Object* o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, Transform>)
            return ObjectTransform(o);
        else
            return dynamic_cast<T*>(o);
    }
    static T* On(GameObject& object) {
        if constexpr (std::is_same_v<T, Transform>)
            return &object.transform();
        else if constexpr (std::is_same_v<T, GameObject>)
            return &object;
        else
            return object.GetComponent<T>();
    }
    // A transform is named by its object.
    static Object* TransformObject(Transform* t) { return &t->gameObject(); }
    static Transform* ObjectTransform(Object* o) {
        auto* object = dynamic_cast<GameObject*>(o);
        return object ? &object->transform() : nullptr;
    }
    static constexpr std::string_view Needs() {
        if constexpr (requires { T::kTypeName; })
            return T::kTypeName;
        else if constexpr (std::is_same_v<T, Transform> || std::is_same_v<T, GameObject>)
            return "an object";
        else
            return "a component of the kind this field holds";
    }
};

// A single reference, held as Slot (T* or Ref<T>): Load reads what it names, Store points it.
template <class Slot, class T>
struct SingleTraits {
    static constexpr std::string_view kNeeds = Pointee<T>::Needs();
    static T* Load(const Slot& slot) {
        if constexpr (std::is_pointer_v<Slot>)
            return slot;
        else
            return slot.get();  // a Ref to an object already gone reads null, and stays so in a copy
    }
    static ReferenceField Make(std::string_view name, FieldUse use, Slot& slot) {
        ReferenceField f;
        f.name = name;
        f.use = use;
        f.needs = kNeeds;
        f.slot = &slot;
        f.count = [](void*) -> std::size_t { return 1; };
        f.get = [](void* s, std::size_t) { return Pointee<T>::Get(Load(*static_cast<Slot*>(s))); };
        f.set = [](void* s, std::size_t, Object* target) {
            T* p = Pointee<T>::From(target);
            if (target && !p) return false;
            *static_cast<Slot*>(s) = Slot(p);
            return true;
        };
        f.setOn = [](void* s, std::size_t, GameObject& object) {
            T* p = Pointee<T>::On(object);
            if (p) *static_cast<Slot*>(s) = Slot(p);
            return p != nullptr;
        };
        return f;
    }
};

template <class T>
struct Traits<T*> : SingleTraits<T*, T> {};

template <class T>
struct Traits<Ref<T>> : SingleTraits<Ref<T>, T> {};

template <class Item>
struct Traits<std::vector<Item>> {
    static ReferenceField Make(std::string_view name, FieldUse use, std::vector<Item>& slot) {
        // Each item is handled as a single reference of its own.
        ReferenceField f;
        f.name = name;
        f.use = use;
        f.slot = &slot;
        f.list = true;
        f.needs = Traits<Item>::kNeeds;
        f.count = [](void* s) { return static_cast<std::vector<Item>*>(s)->size(); };
        f.resize = [](void* s, std::size_t n) { static_cast<std::vector<Item>*>(s)->resize(n); };
        f.get = [](void* s, std::size_t i) {
            auto& items = *static_cast<std::vector<Item>*>(s);
            return Traits<Item>::Make({}, FieldUse::Template, items[i]).get(&items[i], 0);
        };
        f.set = [](void* s, std::size_t i, Object* target) {
            auto& items = *static_cast<std::vector<Item>*>(s);
            return Traits<Item>::Make({}, FieldUse::Template, items[i]).set(&items[i], 0, target);
        };
        f.setOn = [](void* s, std::size_t i, GameObject& object) {
            auto& items = *static_cast<std::vector<Item>*>(s);
            return Traits<Item>::Make({}, FieldUse::Template, items[i]).setOn(&items[i], 0, object);
        };
        return f;
    }
};

}  // namespace fields_detail

}  // namespace engine
