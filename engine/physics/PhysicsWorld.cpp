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

// The trigger pass keeps each collider's box between steps, grouped under the transform that moves
// it (its frame: an ancestor, or the collider's own object).
//
// A box is worked out in full when the collider is new, its centre or size changed, its place in
// the hierarchy changed, its frame turned or scaled, or a transform between the collider and its
// frame changed. While the frame has only been translated since, the box is taken to be that box
// moved by the same offset: one matrix a step for a sliding track, not one per collider, and no
// look at its colliders at all while nothing below the track changes (the track's descendant
// stamp tells). Moved boxes are close, not exact (float sums come out in another order), so they
// only serve to rule pairs out, with a slack well above the rounding; a pair that stays in is
// tested on boxes worked out in full, as every pair was, so the same contacts come out.
// The frame is the highest transform that had changed when the box was last worked out in full:
// the one that moves.
//
// Each group keeps its colliders sorted along z by their boxes' near edges, relative to the frame:
// a body looks only at the stretch of the group that its own box spans along z.
//
// The body is looked up again only when some transform was given another parent, or the set of
// bodies changed, or the collider is new.
struct Entry {
    BoxCollider* collider = nullptr;
    std::uint64_t id = 0;
    bool isTrigger = false;

    bool needsFull = true;  // the box must be worked out in full before it is used
    glm::vec3 boxCenter{0.0f};  // the collider's centre and size when it was
    glm::vec3 boxSize{0.0f};
    std::uint64_t fullStamp = 0;  // the change clock then

    Obb box;                    // worked out in full for the pose `exactPose` of the group
    glm::vec3 aabbMin{0.0f};    // around `box`
    glm::vec3 aabbMax{0.0f};
    std::uint64_t exactPose = 0;
    glm::vec3 relMin{0.0f};     // the box in full minus the frame's position then
    glm::vec3 relMax{0.0f};
    float magnitude = 0.0f;     // of the values that went into relMin/relMax (for the slack)

    int group = -1;             // index in the world's groups
    std::uint32_t member = 0;   // index in that group's members

    Rigidbody* body = nullptr;
    GameObject* bodyObject = nullptr;
    bool bodyValid = false;
    std::uint64_t bodyHierarchy = 0;
    std::uint64_t bodyGeneration = 0;
};

// The colliders moved by one frame, and what the frame was when their boxes were worked out.
struct Group {
    const Transform* frame = nullptr;
    glm::mat3 linear{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};      // the frame's world position at the last check
    float positionMagnitude = 0.0f;
    std::uint64_t version = 0;      // the frame's version at the last check
    std::uint64_t checkedStamp = 0;  // the change clock at the last check
    std::uint64_t pose = 1;          // grows each time the frame is found moved
    std::vector<std::uint32_t> members;  // entry indices; by relMin.z when `sorted`
    bool sorted = false;
    float widestZ = 0.0f;            // the largest relMax.z - relMin.z of the members
    float largestMagnitude = 0.0f;   // of the members' magnitudes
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

// A collider's world-axis box as the pass sees it now, and how far it may be off.
struct Reach {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    float slack = 0.0f;
};

// The boxes around the two may overlap, given how far either may be off.
bool MayOverlap(const Reach& a, const Reach& b) {
    const float s = a.slack + b.slack;
    return a.min.x - s <= b.max.x && b.min.x - s <= a.max.x && a.min.y - s <= b.max.y && b.min.y - s <= a.max.y &&
           a.min.z - s <= b.max.z && b.min.z - s <= a.max.z;
}

float LargestMagnitude(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Every value the two ways of working a moved centre out pass through is at most this large; their
// rounding is some float epsilons of it, far below a ten-thousandth.
float MovedSlack(float positionMagnitude, float magnitude) {
    return 1e-4f * (1.0f + 2.0f * positionMagnitude + magnitude);
}

bool AabbsOverlap(const Entry& a, const Entry& b) {
    return a.aabbMin.x <= b.aabbMax.x && b.aabbMin.x <= a.aabbMax.x && a.aabbMin.y <= b.aabbMax.y &&
           b.aabbMin.y <= a.aabbMax.y && a.aabbMin.z <= b.aabbMax.z && b.aabbMin.z <= a.aabbMax.z;
}

}  // namespace

struct PhysicsWorld::Impl {
    std::vector<Entry> entries;     // registered colliders; BoxCollider::registration_.slot indexes it
    std::vector<Group> groups;      // the first groupCount are in use; the rest keep their room
    std::size_t groupCount = 0;
    std::vector<Contact> contacts;  // overlaps of the last pass, sorted by key
    std::vector<Contact> next;      // overlaps being found by this pass
    std::vector<std::uint32_t> bodies;  // indices of entries that belong to a body, this pass
    std::vector<PendingEvent> events;
    std::uint64_t nextSerial = 0;
    std::uint64_t bodyGeneration = 1;
    std::uint64_t hierarchyChanges = 0;  // Transform::HierarchyChangeCount at the last look-up
    std::uint64_t bodiesLookedUp = 0;    // bodyGeneration then
    bool newEntries = false;

    // Room for a busy level's overlaps, events and groups, so that passes do not grow the lists in play.
    static constexpr std::size_t kContactsMadeInAdvance = 64;
    static constexpr std::size_t kGroupsMadeInAdvance = 16;
    Impl() {
        contacts.reserve(kContactsMadeInAdvance);
        next.reserve(kContactsMadeInAdvance);
        bodies.reserve(kContactsMadeInAdvance);
        events.reserve(kContactsMadeInAdvance);
        groups.reserve(kGroupsMadeInAdvance);
    }

    Reach ReachOf(const Entry& e) const {
        const Group& g = groups[static_cast<std::size_t>(e.group)];
        if (e.exactPose == g.pose) return {e.aabbMin, e.aabbMax, 0.0f};
        return {e.relMin + g.position, e.relMax + g.position, MovedSlack(g.positionMagnitude, e.magnitude)};
    }

    // The box worked out in full for the collider's current pose, as every box once was.
    void MakeExact(Entry& e) const {
        const Group& g = groups[static_cast<std::size_t>(e.group)];
        if (e.exactPose == g.pose) return;
        e.box = e.collider->worldBox();
        SetAabb(e);
        e.exactPose = g.pose;
    }

    static void SetAabb(Entry& e) {
        const glm::vec3 half = e.box.AabbHalfExtents();
        e.aabbMin = e.box.center - half;
        e.aabbMax = e.box.center + half;
    }

    // Brings every box and body up to date: the pass and ray casts start with it.
    void Update() {
        LookUpBodies();
        CheckGroups();
        bodies.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            const BoxCollider& c = *e.collider;
            e.isTrigger = c.isTrigger;
            if (e.needsFull || e.boxCenter != c.center || e.boxSize != c.size) WorkOutBox(i);
            if (e.body) bodies.push_back(static_cast<std::uint32_t>(i));
        }
    }

    // New colliders, and all of them after a re-parenting or a change of bodies: which body each
    // belongs to. A re-parented collider may have left its frame: it leaves its group too.
    void LookUpBodies() {
        const std::uint64_t changes = Transform::HierarchyChangeCount();
        if (!newEntries && changes == hierarchyChanges && bodiesLookedUp == bodyGeneration) return;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            const Transform& t = e.collider->transform();
            if (e.bodyValid && e.bodyHierarchy == t.hierarchyVersion() && e.bodyGeneration == bodyGeneration) continue;
            if (e.bodyValid && e.bodyHierarchy != t.hierarchyVersion()) {
                Leave(i);
                e.needsFull = true;
            }
            e.body = e.collider->attachedRigidbody();
            e.bodyObject = e.body ? &e.body->gameObject() : nullptr;
            e.bodyValid = true;
            e.bodyHierarchy = t.hierarchyVersion();
            e.bodyGeneration = bodyGeneration;
        }
        newEntries = false;
        hierarchyChanges = changes;
        bodiesLookedUp = bodyGeneration;
    }

    // Each group's frame: moved (its boxes move with it), turned or scaled (they are worked out
    // again), or something below it changed (the boxes under that are worked out again).
    void CheckGroups() {
        for (std::size_t gi = 0; gi < groupCount; ++gi) {
            Group& g = groups[gi];
            const std::uint64_t version = g.frame->version();
            if (version != g.version) {
                const glm::mat4& world = g.frame->localToWorldMatrix();
                const bool turned = glm::mat3(world) != g.linear || g.frame->rotation() != g.rotation;
                g.position = glm::vec3(world[3]);
                g.positionMagnitude = LargestMagnitude(g.position);
                g.version = version;
                ++g.pose;
                if (turned) {
                    g.linear = glm::mat3(world);
                    g.rotation = g.frame->rotation();
                    for (const std::uint32_t m : g.members) entries[m].needsFull = true;
                }
            }
            if (g.frame->descendantChangeStamp() > g.checkedStamp) {
                for (const std::uint32_t m : g.members) {
                    Entry& e = entries[m];
                    for (const Transform* at = &e.collider->transform(); at != g.frame; at = at->parent()) {
                        if (!at || at->ownChangeStamp() > e.fullStamp) {
                            e.needsFull = true;
                            break;
                        }
                    }
                }
            }
            g.checkedStamp = Transform::LatestChangeStamp();
        }
    }

    void WorkOutBox(std::size_t index) {
        Entry& e = entries[index];
        const BoxCollider& c = *e.collider;
        e.box = c.worldBox();
        SetAabb(e);
        e.boxCenter = c.center;
        e.boxSize = c.size;

        // The new frame: the highest transform changed since the last full box (the topmost one
        // when the box is new, the same as before when nothing moved); it is the one likely to
        // move on alone.
        const Transform* frame = nullptr;
        const Transform* top = nullptr;
        for (const Transform* at = &c.transform(); at; at = at->parent()) {
            if (at->ownChangeStamp() > e.fullStamp) frame = at;
            top = at;
        }
        if (!frame) frame = e.group >= 0 ? groups[static_cast<std::size_t>(e.group)].frame : top;
        if (e.fullStamp == 0) frame = top;
        e.fullStamp = Transform::LatestChangeStamp();
        e.needsFull = false;

        Join(index, frame);
        Group& g = groups[static_cast<std::size_t>(e.group)];
        e.exactPose = g.pose;
        e.relMin = e.aabbMin - g.position;
        e.relMax = e.aabbMax - g.position;
        e.magnitude = g.positionMagnitude + LargestMagnitude(e.box.center) +
                      std::max(LargestMagnitude(e.relMin), LargestMagnitude(e.relMax));
        g.sorted = false;
        g.widestZ = std::max(g.widestZ, e.relMax.z - e.relMin.z);
        g.largestMagnitude = std::max(g.largestMagnitude, e.magnitude);
    }

    // Puts the entry in the group of `frame`, made when there is none.
    void Join(std::size_t index, const Transform* frame) {
        Entry& e = entries[index];
        if (e.group >= 0 && groups[static_cast<std::size_t>(e.group)].frame == frame) return;
        Leave(index);
        std::size_t gi = 0;
        while (gi < groupCount && groups[gi].frame != frame) ++gi;
        if (gi == groupCount) {
            if (groupCount == groups.size()) groups.emplace_back();
            Group& g = groups[groupCount++];
            const glm::mat4& world = frame->localToWorldMatrix();
            g.frame = frame;
            g.linear = glm::mat3(world);
            g.rotation = frame->rotation();
            g.position = glm::vec3(world[3]);
            g.positionMagnitude = LargestMagnitude(g.position);
            g.version = frame->version();
            g.checkedStamp = Transform::LatestChangeStamp();
            g.pose = 1;
            g.members.clear();
            g.sorted = true;
            g.widestZ = 0.0f;
            g.largestMagnitude = 0.0f;
        }
        Group& g = groups[gi];
        e.group = static_cast<int>(gi);
        e.member = static_cast<std::uint32_t>(g.members.size());
        g.members.push_back(static_cast<std::uint32_t>(index));
        g.sorted = false;
    }

    // Takes the entry out of its group; a group left empty is given up (its room kept).
    void Leave(std::size_t index) {
        Entry& e = entries[index];
        if (e.group < 0) return;
        const auto gi = static_cast<std::size_t>(e.group);
        Group& g = groups[gi];
        const std::uint32_t last = g.members.back();
        g.members[e.member] = last;
        entries[last].member = e.member;
        g.members.pop_back();
        g.sorted = false;
        e.group = -1;
        if (!g.members.empty()) return;
        g.frame = nullptr;
        const std::size_t lastGroup = groupCount - 1;
        if (gi != lastGroup) {
            std::swap(groups[gi], groups[lastGroup]);
            for (const std::uint32_t m : groups[gi].members) entries[m].group = static_cast<int>(gi);
        }
        --groupCount;
    }

    void Sort(Group& g) {
        if (g.sorted) return;
        const auto& all = entries;
        std::sort(g.members.begin(), g.members.end(), [&all](std::uint32_t a, std::uint32_t b) {
            const float za = all[a].relMin.z;
            const float zb = all[b].relMin.z;
            return za != zb ? za < zb : all[a].id < all[b].id;
        });
        g.widestZ = 0.0f;
        g.largestMagnitude = 0.0f;
        for (std::uint32_t i = 0; i < g.members.size(); ++i) {
            Entry& e = entries[g.members[i]];
            e.member = i;
            g.widestZ = std::max(g.widestZ, e.relMax.z - e.relMin.z);
            g.largestMagnitude = std::max(g.largestMagnitude, e.magnitude);
        }
        g.sorted = true;
    }

    // This pass's overlaps of the body's collider `ai`, appended to `next`.
    void FindContacts(std::uint32_t ai) {
        Entry& a = entries[ai];
        Reach ra = ReachOf(a);
        for (std::size_t gi = 0; gi < groupCount; ++gi) {
            Group& g = groups[gi];
            Sort(g);
            // Every member whose box may reach a's along z, with room for either being off.
            const float margin = ra.slack + 2.0f * MovedSlack(g.positionMagnitude, g.largestMagnitude);
            const float from = ra.min.z - margin - g.position.z - g.widestZ;
            const float to = ra.max.z + margin - g.position.z;
            const auto& all = entries;
            auto it = std::lower_bound(g.members.begin(), g.members.end(), from,
                                       [&all](std::uint32_t m, float z) { return all[m].relMin.z < z; });
            for (; it != g.members.end() && entries[*it].relMin.z <= to; ++it) {
                const std::uint32_t bi = *it;
                Entry& b = entries[bi];
                if (bi == ai || b.body == a.body) continue;
                if (!a.isTrigger && !b.isTrigger) continue;
                if (b.body && b.id < a.id) continue;  // both are bodies: the lower id finds the pair
                if (!MayOverlap(ra, ReachOf(b))) continue;
                MakeExact(a);
                MakeExact(b);
                ra = ReachOf(a);
                if (!AabbsOverlap(a, b) || !Overlaps(a.box, b.box)) continue;
                next.push_back({std::min(a.id, b.id), std::max(a.id, b.id), a.collider, b.collider});
            }
        }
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
    impl_->newEntries = true;
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    const int slot = collider.registration_.slot;
    if (slot < 0) return;
    auto& entries = impl_->entries;
    const auto index = static_cast<std::size_t>(slot);
    impl_->Leave(index);
    if (index + 1 != entries.size()) {
        entries[index] = entries.back();
        entries[index].collider->registration_.slot = slot;
        const Entry& moved = entries[index];
        if (moved.group >= 0)
            impl_->groups[static_cast<std::size_t>(moved.group)].members[moved.member] = static_cast<std::uint32_t>(index);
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
//  - test each body's colliders against the colliders near them along z in every group (cheap box
//    reject, then the oriented test) and sort the overlaps by key;
//  - walk the last pass's overlaps and this pass's side by side: new keys enter, kept keys stay,
//    missing keys exit;
//  - keep this pass's overlaps, then dispatch the events, which may change the world under us.
void PhysicsWorld::Step() {
    Impl& w = *impl_;
    w.Update();
    w.next.clear();
    for (const std::uint32_t ai : w.bodies) w.FindContacts(ai);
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
    w.Update();
    const Entry* best = nullptr;
    RayBoxHit bestHit;
    for (Entry& e : w.entries) {
        const int layer = e.collider->gameObject().layer();
        if (layer < 0 || layer >= Layers::kCount || !(layerMask & (1u << layer))) continue;
        w.MakeExact(e);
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
