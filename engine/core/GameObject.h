#pragma once
// GameObject: a named node of the scene with a Transform, a layer, an active flag and components.
//
// The engine owns every object. Objects are made with Create (in the active scene) or
// CreateTemplate (outside every scene: never updated, never woken, only copied by Instantiate).
// Destroy takes effect at the end of the frame; the object then reports itself gone (alive() is
// false and every Ref to it reads null).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
struct Scene;

class GameObject final : public Object {
public:
    /// A new active object in the active scene, or under `parent` (in the parent's scene).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    /// A new template object (or a child of one when `parent` is a template).
    static GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);

    /// Only the engine makes objects (Create, CreateTemplate, Instantiate).
    class Key {
        friend class Engine;
        Key() = default;
    };
    GameObject(Key, Engine& engine, std::string name, bool isTemplate);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active; templates are never active in the hierarchy.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    bool isTemplate() const { return isTemplate_; }
    /// A hidden object is made by code for its own use: scene dumps skip it and it is never saved.
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    /// The scene the object lives in; an invalid scene for templates.
    Scene scene() const;
    int sceneHandle() const { return sceneHandle_; }
    Engine& engine() const { return *engine_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// On this object or any descendant, depth first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// On this object or any ancestor.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;

    Component& Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int sceneHandle_ = 0;  // 0 for templates
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool hidden_ = false;
};

/// During Instantiate: maps each object and component of the original tree to its copy.
class CloneMap {
public:
    /// The copy of `original`, or `original` itself when it lies outside the copied tree. T may also
    /// be an interface that components implement.
    template <class T>
    T* Find(T* original) const {
        if (!original) return nullptr;
        constexpr bool kIsObject = std::is_base_of_v<Object, std::remove_cv_t<T>>;
        const Object* key;
        if constexpr (kIsObject)
            key = original;
        else
            key = dynamic_cast<const Object*>(original);
        auto it = copies_.find(key);
        if (it == copies_.end()) return original;
        if constexpr (kIsObject)
            return static_cast<T*>(it->second);
        else
            return dynamic_cast<T*>(it->second);
    }
    Transform* Find(Transform* original) const;
    /// The copy of `original`, or null when it lies outside the copied tree.
    Object* CopyOf(const Object* original) const {
        const auto it = copies_.find(original);
        return it == copies_.end() ? nullptr : it->second;
    }

    void Add(const Object& from, Object& to) { copies_[&from] = &to; }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

/// Points the declared references of a copied component (its Fields) that name a part of the
/// copied tree at the part's copy; Kept references and references elsewhere stay.
void RemapDeclaredReferences(Component& component, const CloneMap& map);

/// Copies `original` and its whole subtree with all components (under `parent`, keeping the local
/// pose, or at the original's world pose without a parent). References between parts of the tree
/// point into the copy (each component's declared Fields, engine/core/Fields.h), references elsewhere stay. The copy is
/// named "<name>(Clone)" and keeps the original's active flag; the copy of a template is a live
/// object, woken at once when active (a copy under a template parent is a template itself).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
/// Copies the component's object and returns the matching component of the copy.
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr);

/// Destroys the object (with its children) or the component at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
/// Keeps a root object alive across scene switches.
void DontDestroyOnLoad(GameObject& object);

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(std::is_same_v<typename T::ThisComponent, T>, "declare RR_COMPONENT(T) in the class");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        const GameObject& go = child->gameObject();
        if (!includeInactive && !go.activeSelf()) continue;
        if (T* t = go.GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return out;
    GetComponents(out);
    for (Transform* child : transform_.children()) {
        const GameObject& go = child->gameObject();
        if (!includeInactive && !go.activeSelf()) continue;
        auto more = go.GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

namespace detail {
const Component* FindMatchingComponent(const GameObject& originalRoot, const Component& original,
                                       const GameObject& copyRoot);
}

template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent) {
    GameObject& copy = Instantiate(original.gameObject(), parent);
    return const_cast<T&>(
        static_cast<const T&>(*detail::FindMatchingComponent(original.gameObject(), original, copy)));
}

}  // namespace engine
