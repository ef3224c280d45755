#pragma once
// IOnScreenMessage: a message object of the toast service: shows a text from a start position for a
// given time and reports when it is done, so the service can pool it.
// Does not: pool itself or choose where messages start (OnScreenMessagePresenter does).

#include "engine/core/Component.h"
#include "game/gameplay/pool/IReusable.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace rr {

class IOnScreenMessage : public engine::Component, public IReusable {
public:
    /// Called each time the pool hands the object out.
    void ResetProperties() override = 0;
    /// Shows `msg` from `startPosition` (an anchored position) for `duration` seconds on a canvas
    /// of `contextSize`, then calls `onCompleted` (may be empty).
    virtual void Show(const std::string& msg, glm::vec2 startPosition, glm::vec2 contextSize, float duration,
                      std::function<void()> onCompleted) = 0;
    /// The text shown last.
    virtual const std::string& message() const = 0;
};

}  // namespace rr
