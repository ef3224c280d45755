/*
 * Keeps a tree of local poses and works out world poses from them on demand. Setters, whether
 * local or world, end in a local value and OwnChange, which draws a new stamp, passes it to the
 * ancestors and marks the cached world matrix and rotation of the subtree dirty. The getters
 * refresh those caches from the parent downwards when next asked. SetParent relinks the tree, goes
 * through OwnChange as well, and then reports the activation change to the engine.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// fmod keeps the sign, so -90 becomes 270 after the shift. Values within 1e-4 of a full turn snap
// to 0, which also catches a tiny negative angle that rounds to exactly 360 when shifted.
float WrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 360.0f - 1e-4f) w = 0.0f;
    return w + 0.0f;  // no -0
}

// The diagonal of `rotation`^-1 * `m`: the scale along the rotated axes, exact unless there is shear.
glm::vec3 ScaleAlongAxes(const glm::quat& rotation, const glm::mat3& m) {
    // If `m` is rotation times scale, removing the rotation leaves the scale matrix itself, so
    // mirrored axes keep their negative sign.
    const glm::mat3 s = glm::mat3_cast(glm::inverse(rotation)) * m;
    return {s[0][0], s[1][1], s[2][2]};
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are m[column][row]. Row 1, column 2 of R is -sin x.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    // The cosine of x, taken as non-negative, so x is found in -90 to 90 before wrapping. Other
    // angles come back as an equal rotation: (100, 0, 0) reads as (80, 180, 180).
    const float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float x = std::atan2(sx, cx);
    float y;
    float z;
    if (cx > 1e-5f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up and forward are parallel: any right-angle right vector will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so this one is already of unit length.
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

// ---- world pose ----

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // Asking the parent first refreshes its dirty ancestors too, which keeps the rule
        // MarkDirty relies on: a clean matrix never sits below a dirty one.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::rotation() const {
    // Kept until this transform or a parent changes, like the world matrix: the trigger pass asks
    // every collider's rotation every step.
    if (rotationDirty_) {
        // Composed from the quaternions rather than taken from the world matrix, so a parent's
        // scale can't distort it. Normalizing keeps rounding errors from building up down the
        // chain.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return ScaleAlongAxes(rotation(), glm::mat3(localToWorldMatrix()));
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    OwnChange();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    OwnChange();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(EulerToQuat(degrees)); }

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    OwnChange();
}

// Both flags must be set to stop here, as the two caches are refreshed separately: after
// rotation() alone, the matrix is still dirty, but this transform and its children may hold clean
// rotations that have to be dropped.
void Transform::MarkDirty() {
    if (worldDirty_ && rotationDirty_) return;
    worldDirty_ = true;
    rotationDirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

// A new parent with older stamps can't lower the result, because SetParent gives the moved
// transform a fresh stamp: with own stamp 3 under a parent at 9, moving to the root draws at least
// 10.
std::uint64_t Transform::version() const {
    std::uint64_t newest = ownChangeStamp_;
    for (const Transform* at = parent_; at; at = at->parent_) newest = std::max(newest, at->ownChangeStamp_);
    return newest;
}

namespace {
// One clock for every engine in the process (tests run engines on several threads).
std::atomic<std::uint64_t> latestChangeStamp{0};
std::atomic<std::uint64_t> hierarchyChanges{0};
}  // namespace

std::uint64_t Transform::LatestChangeStamp() { return latestChangeStamp.load(std::memory_order_relaxed); }

std::uint64_t Transform::HierarchyChangeCount() { return hierarchyChanges.load(std::memory_order_relaxed); }

// Overwrites without comparing, so callers pass a stamp just drawn from the clock.
void Transform::StampAncestors(Transform* from, std::uint64_t stamp) {
    for (Transform* at = from; at; at = at->parent_) at->descendantChangeStamp_ = stamp;
}

void Transform::OwnChange() {
    // fetch_add returns the old value, so the first stamp is 1 and 0 means never changed.
    ownChangeStamp_ = latestChangeStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    StampAncestors(parent_, ownChangeStamp_);
    MarkDirty();
}

// Counts once per transform in the moved subtree, so moving an object with two children and none
// deeper raises the shared count by 3.
void Transform::BumpHierarchyVersion() {
    hierarchyChanges.fetch_add(1, std::memory_order_relaxed);
    ++hierarchyVersion_;
    for (Transform* child : children_) child->BumpHierarchyVersion();
}

// ---- movement ----

void Transform::Translate(const glm::vec3& offset, Space space) {
    if (space == Space::Self)
        setPosition(position() + rotation() * offset);
    else
        setPosition(position() + offset);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's current axes; on the left, as below, about
    // the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    setRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

// ---- conversions ----

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // w = 0 leaves out the translation column, where TransformPoint's w = 1 includes it.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

// ---- hierarchy ----

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject& go = *owner_;
    // A cycle would make the loops that walk up parent_ endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Cannot parent '" + go.name() + "' under itself or one of its children.");
        return;
    }
    if (newParent && newParent->gameObject().isTemplate() != go.isTemplate()) {
        Log::Error("Cannot mix template and scene objects in one hierarchy ('" + go.name() + "').");
        return;
    }
    const bool wasActive = go.activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    Transform* const oldParent = parent_;
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    // A child lives in its parent's scene; an object taken to the root stays in the scene it was in.
    if (newParent) go.engine().SetSceneHandle(go, newParent->gameObject().sceneHandle());
    // The fields are written directly instead of through the setters, so the change is stamped
    // once, below, when the pose is complete.
    if (worldPositionStays) {
        if (parent_) {
            const glm::mat4 toParent = glm::inverse(parent_->localToWorldMatrix());
            localPosition_ = glm::vec3(toParent * glm::vec4(worldPos, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            // The local scale that gives the same world axes under the new parent (its scale may
            // lie along other axes than ours).
            glm::mat3 world = glm::mat3_cast(worldRot);
            for (int i = 0; i < 3; ++i) world[i] *= worldScale[i];
            // With equal rotations, world scale 1 under a parent of scale 2 gives 0.5. Shear can't
            // be stored in a scale along three axes and is dropped.
            localScale_ = ScaleAlongAxes(localRotation_, glm::mat3(toParent) * world);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    BumpHierarchyVersion();
    // Runs after the link is made, so the stamp climbs the new parent's chain. The old chain can
    // no longer be reached through parent_ and gets the same stamp next.
    OwnChange();
    StampAncestors(oldParent, ownChangeStamp_);  // what was below the old parent has changed too
    // Comes last, so the engine is told once links, scene and pose are settled.
    go.engine().ActivationChanged(go, wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    for (;;) {
        const std::size_t slash = path.find('/');
        // Without a slash, the count is npos and substr takes the rest of the path. The first
        // child with a matching name is followed and later ones are not tried, so of two children
        // named "Body" only the first is searched for "Body/Arm".
        const std::string_view name = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (!next || slash == std::string_view::npos) return next;
        at = next;
        path.remove_prefix(slash + 1);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine
