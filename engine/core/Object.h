#pragma once
// Object: what game objects and components share: a name, an id and a life that ends when the
// engine really destroys it (at the end of the frame in which Destroy was called).
// Ref<T>: a weak reference that reads as empty once its object is gone.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// Shared between an object and the references to it; outlives the object.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    /// A copy is a new object: new id, new life, same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// Writes the name into the storage the object already has (no allocation once it is big enough).
    void assignName(std::string_view name) { name_.assign(name); }
    /// Room for a name of `length` characters, so that assigning one later allocates nothing.
    void reserveName(std::size_t length) { name_.reserve(length); }
    /// Unique among all objects made in this process.
    std::uint64_t instanceId() const { return id_; }
    /// False once the engine has destroyed the object.
    bool alive() const { return life_->alive; }
    /// True from the call to Destroy until the object is gone.
    bool destroyPending() const { return destroyPending_; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    friend class Engine;
    void markDead() { life_->alive = false; }
    bool destroyPending_ = false;

private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<LifeToken> life_;
};

/// A reference to an object that knows when the object is gone. Empty refs and refs to destroyed
/// objects read as null.
///
/// The pointer rule of components (their fields are declared in Fields, engine/core/Fields.h):
///   - a raw `T*` only to objects, transforms and components of the component's own template tree:
///     they are copied and destroyed together, so it can never dangle;
///   - a `Ref<T>` to anything that can be destroyed first: another tree, a scene object, a pooled
///     object, a run-wide service;
///   - a `shared_ptr<const T>` for shared read-only records (songs, settings).
/// Both kinds of reference are declared once, and Instantiate points those naming a part of the
/// copied tree at the part's copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit on purpose
    Ref(T* object) : ptr_(object), life_(object ? object->lifeToken() : nullptr) {}  // NOLINT
    Ref(T& object) : Ref(&object) {}                                                 // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The pointer as stored, alive or not (for identity checks and remapping).
    T* raw() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
