#pragma once
// Component: behaviour attached to a GameObject. The engine calls its hooks:
//   Awake      once, when the object is first active in the hierarchy (before anything else sees it)
//   OnEnable   each time it becomes active and enabled; OnDisable when it stops being so
//   Start      once, before its first Update (and before its first FixedUpdate)
//   Update / FixedUpdate / LateUpdate   every frame / every physics step / after the frame's tweens
//   OnTriggerEnter / Stay / Exit        trigger contacts of colliders on its object
//   OnApplicationPause / OnApplicationQuit
//   OnDestroy  when the engine destroys it, if Awake ran
// Only hooks a class overrides are called: the engine keeps per-hook lists, so an object without
// Update costs nothing per frame.
//
// Every concrete component declares RR_COMPONENT(ClassName) in its body; that gives it a type name,
// a copy through its copy constructor (Instantiate) and the hook detection. Its references (and the
// values templates may set) are declared once, in Fields (engine/core/Fields.h).

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class BoxCollider;
class FieldVisitor;

namespace hooks {
enum : std::uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4, Trigger = 8 };
}

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Runs the routine at once up to its first wait, then from the engine's frame loop. The routine
    /// stops when this component's object is destroyed or deactivated (disabling only the component
    /// does not stop it). Returns 0 and logs an error when the object is inactive.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual std::string_view typeName() const = 0;
    /// A copy of this component with all its fields (the copy constructor), not yet attached.
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// The component's declared fields (engine/core/Fields.h): a class with fields of its own
    /// overrides it and calls its base class's Fields first.
    virtual void Fields(FieldVisitor&) {}
    virtual std::uint8_t DeclaredHooks() const = 0;
    /// sizeof the concrete class (the reference tests look through a whole copy).
    virtual std::size_t objectSize() const = 0;

protected:
    Component() = default;
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(BoxCollider&) {}
    virtual void OnTriggerStay(BoxCollider&) {}
    virtual void OnTriggerExit(BoxCollider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool running_ = false;  // active and enabled, OnEnable called
    std::uint8_t hooks_ = 0;
    int slots_[3] = {-1, -1, -1};  // indices in the engine's Update / FixedUpdate / LateUpdate lists
    // Where it was listed before it was last taken off, while the lists have not been compacted
    // since (listEpoch): enabled again in the same frame, it takes its old place back.
    int formerSlots_[3] = {-1, -1, -1};
    std::uint64_t formerSlotsEpoch_ = 0;
};

}  // namespace engine

/// Declares a concrete component class. Put it first in the class body.
#define RR_COMPONENT(Type)                                                                            \
public:                                                                                               \
    using ThisComponent = Type;                                                                       \
    static constexpr std::string_view kTypeName = #Type;                                              \
    std::string_view typeName() const override { return kTypeName; }                                 \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
    std::size_t objectSize() const override { return sizeof(Type); }                                  \
    std::uint8_t DeclaredHooks() const override {                                                     \
        using C = ::engine::Component;                                                                \
        std::uint8_t h = 0;                                                                           \
        if (!std::is_same_v<decltype(&Type::Update), void (C::*)()>) h |= ::engine::hooks::Update;   \
        if (!std::is_same_v<decltype(&Type::FixedUpdate), void (C::*)()>)                             \
            h |= ::engine::hooks::FixedUpdate;                                                        \
        if (!std::is_same_v<decltype(&Type::LateUpdate), void (C::*)()>)                              \
            h |= ::engine::hooks::LateUpdate;                                                         \
        if (!std::is_same_v<decltype(&Type::OnTriggerEnter), void (C::*)(::engine::BoxCollider&)> || \
            !std::is_same_v<decltype(&Type::OnTriggerStay), void (C::*)(::engine::BoxCollider&)> ||  \
            !std::is_same_v<decltype(&Type::OnTriggerExit), void (C::*)(::engine::BoxCollider&)>)    \
            h |= ::engine::hooks::Trigger;                                                            \
        return h;                                                                                     \
    }                                                                                                 \
                                                                                                      \
private:
