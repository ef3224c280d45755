/*
 * Builds objects, switches them on and off, attaches their components and repoints copied
 * references, leaving ownership and lifecycle work to the Engine. Creation, copying and
 * destruction find that engine through the parent or the object itself, and only parentless
 * creation falls back on the current one. Activation state is derived by walking up the parents,
 * not stored. After a copy, RemapDeclaredReferences runs a component's Fields declaration through
 * a visitor that looks each reference up in a CloneMap.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Fields.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <functional>

namespace engine {

GameObject::GameObject(Key, Engine& engine, std::string name, bool isTemplate)
    : engine_(&engine), transform_(*this), isTemplate_(isTemplate) {
    setName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Engine& e = parent ? parent->gameObject().engine() : Engine::current();
    return e.NewObject(std::move(name), parent, false);
}

GameObject& GameObject::CreateTemplate(std::string name, Transform* parent) {
    Engine& e = parent ? parent->gameObject().engine() : Engine::current();
    // A template under a scene object is refused as a child but still made: the error is logged,
    // the parent dropped, and the caller gets a root template.
    if (parent && !parent->gameObject().isTemplate()) {
        Log::Error("Template '" + name + "' cannot be a child of the scene object '" + parent->gameObject().name() +
                   "'; it is made at the root.");
        parent = nullptr;
    }
    return e.NewObject(std::move(name), parent, true);
}

Scene GameObject::scene() const {
    if (sceneHandle_ == kDontDestroyOnLoadHandle) return Scene{"DontDestroyOnLoad", kDontDestroyOnLoadHandle};
    const Scene& active = engine_->scenes().activeScene();
    // Handle 0 marks a template, so it must not match the active scene. An object whose handle is
    // neither the persistent one nor the active scene's also gets an invalid Scene.
    if (sceneHandle_ != 0 && sceneHandle_ == active.handle) return active;
    return Scene{};
}

bool GameObject::activeInHierarchy() const {
    if (isTemplate_) return false;
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, since the engine needs the old hierarchy state. Under
    // an inactive parent it is false both before and after, though activeSelf_ flips.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    engine_->ActivationChanged(*this, was);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    // The owner and hooks are set before Activate, which may wake the component at once. The
    // reference `c` stays good after the move because only the owning pointer moves.
    c.hooks_ = c.DeclaredHooks();
    components_.push_back(std::move(component));
    engine_->Activate(c);  // wakes it only when the object is active in the hierarchy
    return c;
}

// Transforms are not keys of the map, so the lookup goes through their objects. For an object
// outside the copied tree Find returns that object, and so the same transform comes back.
Transform* CloneMap::Find(Transform* original) const {
    if (!original) return nullptr;
    return &Find(&original->gameObject())->transform();
}

namespace {

class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : map_(map) {}
    void Visit(const ReferenceField& field) override {
        if (field.use == FieldUse::Kept) return;
        const std::size_t n = field.count(field.slot);
        // A null item or one outside the copied tree has no entry in the map, so CopyOf gives null
        // and the slot is left as it was.
        for (std::size_t i = 0; i < n; ++i)
            if (Object* copy = map_.CopyOf(field.get(field.slot, i))) field.set(field.slot, i, copy);
    }

private:
    const CloneMap& map_;
};

}  // namespace

void RemapDeclaredReferences(Component& component, const CloneMap& map) {
    RemapVisitor visitor(map);
    component.Fields(visitor);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Engine& e = parent ? parent->gameObject().engine() : original.engine();
    return e.InstantiateTree(original, parent);
}

void Destroy(GameObject& object) { object.engine().QueueDestroy(object); }
void Destroy(Component& component) { component.gameObject().engine().QueueDestroy(component); }

void DontDestroyOnLoad(GameObject& object) {
    // Templates belong to no scene, so the call does nothing for them and logs nothing.
    if (object.isTemplate()) return;
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.name() + "' has a parent.");
        return;
    }
    object.engine().SetSceneHandle(object, kDontDestroyOnLoadHandle);
}

namespace detail {
const Component* FindMatchingComponent(const GameObject& originalRoot, const Component& original,
                                       const GameObject& copyRoot) {
    // Walk the same path of child indices in both trees, then take the same component index.
    std::vector<int> path;
    // Collects indices from the component's object up to the root, so they are applied in reverse:
    // child 2 of child 0 gives {2, 0}, followed as 0, then 2. `original` must lie in
    // originalRoot's tree, and the copy must have the same child and component order.
    for (const Transform* t = &original.gameObject().transform(); t != &originalRoot.transform(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    const Transform* target = &copyRoot.transform();
    for (auto it = path.rbegin(); it != path.rend(); ++it) target = target->GetChild(*it);
    const auto& from = original.gameObject().components();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &original) return target->gameObject().components()[i].get();
    return nullptr;
}
}  // namespace detail

}  // namespace engine
