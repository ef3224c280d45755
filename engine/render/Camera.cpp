/*
 * Keeps one process-wide list of enabled cameras and does the perspective arithmetic between world
 * space and the screen. OnEnable adds a camera to the list, and both OnDisable and the destructor
 * take it out, so no destroyed camera stays listed. The two point conversions work from the
 * transform and field of view, not through the matrices, so a change to one projection path has to
 * be matched in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

const std::vector<Camera*>& Camera::allEnabled() { return EnabledCameras(); }

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    // The search keeps a camera from being listed twice; one enabled again after OnDisable goes to
    // the end.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

Camera::~Camera() { std::erase(EnabledCameras(), this); }

Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor),
      depth(other.depth),
      cullingMask(other.cullingMask),
      overUserInterface(other.overUserInterface) {}

// At least 1 by 1, so aspect() cannot divide by zero.
glm::ivec2 Camera::screenSize() const {
    const Input& input = Engine::current().input();
    return {std::max(1, input.screenWidth()), std::max(1, input.screenHeight())};
}

float Camera::aspect() const {
    const glm::ivec2 size = screenSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

// The camera looks along its +z axis (as the track runs toward -z past the runner, the camera sits
// behind the runner looking forward). View space here is right-handed with -z forward, so the view
// matrix flips z.
glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const Transform& t = transform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The object's scale is left out of the inverse. A point 10 units ahead has z 10 after it and
    // -10 after the flip.
    return flipZ * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec2 size = screenSize();
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Normalised device coordinates of the pixel, then the point at distance z along the forward axis.
    const float ndcX = screen.x / static_cast<float>(size.x) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(size.y) * 2.0f - 1.0f;
    // At 60 degrees the top edge of the screen has ndcY 1, so at z 10 local y is 0.577 * 10 =
    // 5.77.
    const glm::vec3 local{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::ivec2 size = screenSize();
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // A point level with the camera has no projection; the screen centre with z 0 avoids dividing
    // by zero.
    if (local.z == 0.0f) return {size.x * 0.5f, size.y * 0.5f, 0.0f};
    const float ndcX = local.x / (local.z * tanHalf * aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(size.x), (ndcY + 1.0f) * 0.5f * static_cast<float>(size.y),
            local.z};
}

}  // namespace engine
