#pragma once
// Camera: a perspective view from its object's transform, looking along the object's forward (+z)
// axis. It turns screen points into world points and back; the screen is the input's screen size,
// in pixels with the origin at the bottom left.
// The renderer raises onPreRender and onPostRender around drawing with this camera. A camera draws
// only the objects whose layer is in its cullingMask; one marked overUserInterface draws after the
// user interface, over it (effects that fly to a counter on screen).
// Does not: draw (the renderer backend does) or clear the screen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Camera final : public Component {
    RR_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera& other);  // copies the settings; the events start without listeners
    ~Camera() override;

    float fieldOfView = 60.0f;    ///< vertical, degrees
    float nearClipPlane = 0.3f;   ///< world units
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.5f, 0.7f, 0.9f, 1.0f};
    /// Cameras draw in order of depth, lowest first (equal depths: in creation order).
    int depth = 0;
    /// The layers this camera draws: bit n for layer n (every layer by default).
    std::uint32_t cullingMask = ~0u;
    /// Drawn after the user interface instead of before it (among such cameras, by depth as well).
    bool overUserInterface = false;

    /// Width ÷ height of the screen.
    float aspect() const;
    glm::ivec2 screenSize() const;

    /// (x, y) in pixels and z the distance in front of the camera along its forward axis, to world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// World to (x pixels, y pixels, distance in front along the forward axis).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    /// Raised by the renderer just before and just after it draws with this camera.
    Event<> onPreRender;
    Event<> onPostRender;

    /// Every camera that is enabled on an active object, of every engine, in the order they were
    /// enabled (the renderer finds its cameras here without walking the scene).
    static const std::vector<Camera*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
