#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Obb.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A registered collider with what the pass needs of it, cached between steps.
//
// The box is worked out in full when the collider's centre or size changed, or when a transform
// between the collider and its frame did. The frame is an ancestor (or the collider's own object):
// while the frame has only been translated since the last full box and nothing below it changed,
// the box is taken to be that box moved by the same offset. A sliding track thus costs one matrix a
// step, not one per collider. Moved boxes are close, not exact (float sums come out in another
// order), so they only serve to rule pairs out, with a slack well above the rounding; a pair that
// stays in is tested on boxes worked out in full, as every pair was, so the same contacts come out.
// The frame is the highest transform that had changed when the box was last worked out in full:
// the one that moves.
//
// The body is looked up again only when the collider's place in the hierarchy (its
// hierarchyVersion) or the set of bodies changed.
struct Entry {
    BoxCollider* collider = nullptr;
    std::uint64_t id = 0;
    bool isTrigger = false;

    Obb box;
    glm::vec3 aabbMin{0.0f};
    glm::vec3 aabbMax{0.0f};
    bool exact = false;   // the box is worked out in full for the transform's current pose
    float slack = 0.0f;   // how far a moved box may be off, world units; 0 when exact
    bool boxValid = false;
    std::uint64_t boxVersion = 0;
    glm::vec3 boxCenter{0.0f};
    glm::vec3 boxSize{0.0f};

    // The frame and what it was when the box was last worked out in full.
    const Transform* frame = nullptr;
    std::uint64_t frameStamp = 0;  // the change clock then
    glm::mat3 frameLinear{1.0f};
    glm::quat frameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 framePosition{0.0f};
    glm::vec3 fullCenter{0.0f};  // the box's world centre then

    Rigidbody* body = nullptr;
    GameObject* bodyObject = nullptr;
    bool bodyValid = false;
    std::uint64_t bodyHierarchy = 0;
    std::uint64_t bodyGeneration = 0;
};

// An overlapping pair, keyed by the two collider ids (lo < hi). `first` is the collider of a body
// (the lower id when both have one); it hears its events before `second`.
struct Contact {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    BoxCollider* first = nullptr;
    BoxCollider* second = nullptr;
};

bool KeyLess(const Contact& a, const Contact& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; }

// An event waiting for dispatch. The refs and serials tell whether each collider is still the same
// registered collider when its turn comes.
struct PendingEvent {
    TriggerPhase phase;
    Ref<BoxCollider> first;
    Ref<BoxCollider> second;
    std::uint64_t firstSerial;
    std::uint64_t secondSerial;
};

// The boxes around the two may overlap, given how far either may be off.
bool MayOverlap(const Entry& a, const Entry& b) {
    const float s = a.slack + b.slack;
    return a.aabbMin.x - s <= b.aabbMax.x && b.aabbMin.x - s <= a.aabbMax.x && a.aabbMin.y - s <= b.aabbMax.y &&
           b.aabbMin.y - s <= a.aabbMax.y && a.aabbMin.z - s <= b.aabbMax.z && b.aabbMin.z - s <= a.aabbMax.z;
}

float LargestMagnitude(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

bool AabbsOverlap(const Entry& a, const Entry& b) {
    return a.aabbMin.x <= b.aabbMax.x && b.aabbMin.x <= a.aabbMax.x && a.aabbMin.y <= b.aabbMax.y &&
           b.aabbMin.y <= a.aabbMax.y && a.aabbMin.z <= b.aabbMax.z && b.aabbMin.z <= a.aabbMax.z;
}

}  // namespace

struct PhysicsWorld::Impl {
    std::vector<Entry> entries;     // registered colliders; BoxCollider::registration_.slot indexes it
    std::vector<Contact> contacts;  // overlaps of the last pass, sorted by key
    std::vector<Contact> next;      // overlaps being found by this pass
    std::vector<std::size_t> bodies;  // indices of entries that belong to a body, this pass
    std::vector<PendingEvent> events;
    std::uint64_t nextSerial = 0;
    std::uint64_t bodyGeneration = 1;

    // Room for a busy level's overlaps and events, so that passes do not grow the lists in play.
    static constexpr std::size_t kContactsMadeInAdvance = 64;
    Impl() {
        contacts.reserve(kContactsMadeInAdvance);
        next.reserve(kContactsMadeInAdvance);
        bodies.reserve(kContactsMadeInAdvance);
        events.reserve(kContactsMadeInAdvance);
    }

    void Refresh(Entry& e) const {
        BoxCollider& c = *e.collider;
        const Transform& t = c.transform();
        e.isTrigger = c.isTrigger;
        if (!e.bodyValid || e.bodyHierarchy != t.hierarchyVersion() || e.bodyGeneration != bodyGeneration) {
            e.body = c.attachedRigidbody();
            e.bodyObject = e.body ? &e.body->gameObject() : nullptr;
            e.bodyValid = true;
            e.bodyHierarchy = t.hierarchyVersion();
            e.bodyGeneration = bodyGeneration;
        }
        const std::uint64_t version = t.version();
        const bool sameShape = e.boxValid && e.boxCenter == c.center && e.boxSize == c.size;
        if (sameShape && e.boxVersion == version) return;
        if (sameShape && MoveWithFrame(e)) {
            e.boxVersion = version;
            return;
        }
        WorkOutBox(e);
        e.boxVersion = version;
    }

    // The cached box moved with its frame, when only the frame has been translated since.
    static bool MoveWithFrame(Entry& e) {
        if (!e.frame) return false;
        for (const Transform* at = &e.collider->transform(); at != e.frame; at = at->parent())
            if (!at || at->ownChangeStamp() > e.frameStamp) return false;
        const glm::mat4& world = e.frame->localToWorldMatrix();
        if (glm::mat3(world) != e.frameLinear || e.frame->rotation() != e.frameRotation) return false;
        const glm::vec3 position(world[3]);
        e.box.center = e.fullCenter + (position - e.framePosition);
        SetAabb(e);
        // Every value the two ways of working the centre out pass through is at most this large;
        // their rounding is some float epsilons of it, far below a ten-thousandth.
        const float magnitude = LargestMagnitude(position) + LargestMagnitude(e.framePosition) +
                                LargestMagnitude(e.fullCenter) + LargestMagnitude(e.box.center);
        e.exact = false;
        e.slack = 1e-4f * (1.0f + magnitude);
        return true;
    }

    static void SetAabb(Entry& e) {
        const glm::vec3 half = e.box.AabbHalfExtents();
        e.aabbMin = e.box.center - half;
        e.aabbMax = e.box.center + half;
    }

    // The box worked out in full for the collider's current pose, as every box once was.
    static void MakeExact(Entry& e) {
        if (e.exact) return;
        e.box = e.collider->worldBox();
        SetAabb(e);
        e.exact = true;
        e.slack = 0.0f;
    }

    static void WorkOutBox(Entry& e) {
        const BoxCollider& c = *e.collider;
        e.box = c.worldBox();
        SetAabb(e);
        e.exact = true;
        e.slack = 0.0f;
        e.boxValid = true;
        e.boxCenter = c.center;
        e.boxSize = c.size;

        // The new frame: the highest transform changed since the last full box (the topmost one
        // when the box is new); it is the one likely to move on alone.
        const Transform* frame = nullptr;
        const Transform* top = nullptr;
        for (const Transform* at = &c.transform(); at; at = at->parent()) {
            if (at->ownChangeStamp() > e.frameStamp) frame = at;
            top = at;
        }
        if (!frame || !e.frame) frame = top;
        const glm::mat4& world = frame->localToWorldMatrix();
        e.frame = frame;
        e.frameStamp = Transform::LatestChangeStamp();
        e.frameLinear = glm::mat3(world);
        e.frameRotation = frame->rotation();
        e.framePosition = glm::vec3(world[3]);
        e.fullCenter = e.box.center;
    }

    static bool StillRegistered(const Ref<BoxCollider>& ref, std::uint64_t serial) {
        const BoxCollider* c = ref.get();
        return c && c->registration_.slot >= 0 && c->registration_.serial == serial;
    }

    bool StillRegistered(const PendingEvent& e) const {
        return StillRegistered(e.first, e.firstSerial) && StillRegistered(e.second, e.secondSerial);
    }

    // The object of the collider's body when that is not the collider's own object.
    GameObject* SeparateBodyObject(const BoxCollider& c) const {
        const Entry& e = entries[static_cast<std::size_t>(c.registration_.slot)];
        return e.bodyObject != &c.gameObject() ? e.bodyObject : nullptr;
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(BoxCollider& collider) {
    if (collider.registration_.slot >= 0) return;
    collider.registration_.slot = static_cast<int>(impl_->entries.size());
    collider.registration_.serial = ++impl_->nextSerial;
    Entry entry;
    entry.collider = &collider;
    entry.id = collider.instanceId();
    impl_->entries.push_back(entry);
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    const int slot = collider.registration_.slot;
    if (slot < 0) return;
    auto& entries = impl_->entries;
    const auto index = static_cast<std::size_t>(slot);
    if (index + 1 != entries.size()) {
        entries[index] = entries.back();
        entries[index].collider->registration_.slot = slot;
    }
    entries.pop_back();
    collider.registration_.slot = -1;
    // Its contacts end here, without an exit.
    std::erase_if(impl_->contacts,
                  [&collider](const Contact& c) { return c.first == &collider || c.second == &collider; });
}

void PhysicsWorld::RigidbodiesChanged() { ++impl_->bodyGeneration; }

// One trigger pass:
//  - bring every collider's cached box and body up to date;
//  - test each body's colliders against every other collider (cheap box reject, then the oriented
//    test) and sort the overlaps by key;
//  - walk the last pass's overlaps and this pass's side by side: new keys enter, kept keys stay,
//    missing keys exit;
//  - keep this pass's overlaps, then dispatch the events, which may change the world under us.
void PhysicsWorld::Step() {
    Impl& w = *impl_;
    auto& entries = w.entries;

    w.bodies.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        w.Refresh(entries[i]);
        if (entries[i].body) w.bodies.push_back(i);
    }

    w.next.clear();
    for (const std::size_t ai : w.bodies) {
        Entry& a = entries[ai];
        for (std::size_t bi = 0; bi < entries.size(); ++bi) {
            Entry& b = entries[bi];
            if (bi == ai || b.body == a.body) continue;
            if (!a.isTrigger && !b.isTrigger) continue;
            if (b.body && b.id < a.id) continue;  // both are bodies: the lower id finds the pair
            if (!MayOverlap(a, b)) continue;
            Impl::MakeExact(a);
            Impl::MakeExact(b);
            if (!AabbsOverlap(a, b) || !Overlaps(a.box, b.box)) continue;
            w.next.push_back({std::min(a.id, b.id), std::max(a.id, b.id), a.collider, b.collider});
        }
    }
    std::sort(w.next.begin(), w.next.end(), KeyLess);

    w.events.clear();
    auto emit = [&w](TriggerPhase phase, const Contact& c) {
        w.events.push_back({phase, Ref<BoxCollider>(c.first), Ref<BoxCollider>(c.second),
                            c.first->registration_.serial, c.second->registration_.serial});
    };
    std::size_t p = 0;
    std::size_t n = 0;
    while (p < w.contacts.size() || n < w.next.size()) {
        if (n == w.next.size() || (p < w.contacts.size() && KeyLess(w.contacts[p], w.next[n]))) {
            emit(TriggerPhase::Exit, w.contacts[p++]);
        } else if (p == w.contacts.size() || KeyLess(w.next[n], w.contacts[p])) {
            emit(TriggerPhase::Enter, w.next[n++]);
        } else {
            emit(TriggerPhase::Stay, w.next[n]);
            ++p;
            ++n;
        }
    }
    std::swap(w.contacts, w.next);

    // Listeners run from here on. Before every call, both colliders must still be the registered
    // colliders the event was made for; a collider that left drops what remains of its events.
    for (const PendingEvent& e : w.events) {
        if (!w.StillRegistered(e)) continue;
        BoxCollider& first = *e.first;
        BoxCollider& second = *e.second;
        engine_->DispatchTrigger(first.gameObject(), e.phase, second);
        if (!w.StillRegistered(e)) continue;
        if (GameObject* body = w.SeparateBodyObject(first)) {
            engine_->DispatchTrigger(*body, e.phase, second);
            if (!w.StillRegistered(e)) continue;
        }
        engine_->DispatchTrigger(second.gameObject(), e.phase, first);
        if (!w.StillRegistered(e)) continue;
        if (GameObject* body = w.SeparateBodyObject(second)) engine_->DispatchTrigger(*body, e.phase, first);
    }
    w.events.clear();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask) const {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = direction / length;

    Impl& w = *impl_;
    const Entry* best = nullptr;
    RayBoxHit bestHit;
    for (Entry& e : w.entries) {
        const int layer = e.collider->gameObject().layer();
        if (layer < 0 || layer >= Layers::kCount || !(layerMask & (1u << layer))) continue;
        w.Refresh(e);
        Impl::MakeExact(e);
        RayBoxHit h;
        if (!RayEntersBox(origin, dir, e.box, h) || h.distance > maxDistance) continue;
        if (!best || h.distance < bestHit.distance || (h.distance == bestHit.distance && e.id < best->id)) {
            best = &e;
            bestHit = h;
        }
    }
    if (!best) return false;
    hit.collider = best->collider;
    hit.distance = bestHit.distance;
    hit.point = origin + dir * bestHit.distance;
    hit.normal = bestHit.normal;
    return true;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->entries.size(); }
std::size_t PhysicsWorld::contactCount() const { return impl_->contacts.size(); }

// The engine's world is made on first use: until then no collider or body has been enabled, and a
// trigger pass of an empty world does nothing. Each physics step runs the pass after its FixedUpdates.
PhysicsWorld& Engine::physics() {
    if (!physics_) {
        physics_ = AdoptModule(std::make_unique<PhysicsWorld>(*this));
        AddFrameHook(FramePhase::PhysicsStep, [world = physics_.get()] { world->Step(); });
    }
    return *physics_;
}

}  // namespace engine
