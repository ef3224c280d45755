#pragma once
// Transform: where an object is. Local position, rotation and scale relative to the parent, the
// world pose derived from them, and the conversions between the two spaces.
//
// Conventions: +x right, +y up, +z forward; angles in degrees; Euler angles rotate about z, then x,
// then y (so yaw is applied last), and read back in [0, 360).
// Does not: own its children (the engine owns every object) or hold any component.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // World space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    /// Degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    /// World scale along the object's own axes, ignoring any shear of rotated, unevenly scaled parents.
    glm::vec3 lossyScale() const;

    // Parent space.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    /// Moves by `offset`, given in own axes (Self) or world axes (World).
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    /// Rotates by Euler angles in degrees about own axes (Self) or world axes (World).
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Turns so that forward points at `target` (world), keeping `up` as close as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    /// Rotation only: unaffected by scale and position.
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    /// Rotation and scale, no position.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr: to the scene root). worldPositionStays keeps the world pose; otherwise the
    /// local values are kept and the world pose follows the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Room for this many children without growing the list (a pooled copy that takes children later).
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    /// A child by name, or a descendant by a path of names ("Body/Arm/Hand"); nullptr if none.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

    /// Grows whenever the world pose of this transform changes (physics uses it to skip work): the
    /// newest own change stamp of this transform and its ancestors.
    std::uint64_t version() const;
    /// When this transform's own local pose or parent last changed, on one clock shared by every
    /// transform (a parent moving does not count). A box kept in an ancestor's space stays right
    /// while no transform between it and that ancestor has a stamp newer than the box.
    std::uint64_t ownChangeStamp() const { return ownChangeStamp_; }
    /// The newest own change stamp of any transform below this one, or of one taken away from
    /// under it: while it is not newer than a stamp, nothing below has moved since.
    std::uint64_t descendantChangeStamp() const { return descendantChangeStamp_; }
    /// The shared clock's latest stamp.
    static std::uint64_t LatestChangeStamp();
    /// Bumped whenever this transform or one of its ancestors is given another parent.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Grows whenever any transform in the process is given another parent.
    static std::uint64_t HierarchyChangeCount();

private:
    friend class GameObject;
    friend class Engine;
    /// Marks this transform and its descendants as needing their world pose worked out again. A
    /// dirty transform's descendants are all dirty (a world pose is only worked out after its
    /// parent's), so the marking stops at one that already is.
    void MarkDirty();
    /// This transform's own pose or parent changed: stamps it and its ancestors' descendant stamps,
    /// then marks it and its children dirty.
    void OwnChange();
    static void StampAncestors(Transform* from, std::uint64_t stamp);
    void BumpHierarchyVersion();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool rotationDirty_ = true;
    std::uint64_t ownChangeStamp_ = 0;
    std::uint64_t descendantChangeStamp_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
};

/// Euler angles (degrees, applied z, x, y) to a rotation and back; the angles read back in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
/// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
