#pragma once
// SimpleOnScreenMessage: the toast's message object. Over its time it pops up to full size, floats
// up the screen by distanceTravelUp (in pixels of a 1920-pixel-high screen, scaled to the canvas)
// and fades out near the end; the timeline ends with the message's time and reports it.
// Does not: pool itself or lay out its text (the template does).

#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/shared/IOnScreenMessage.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace rr {

class SimpleOnScreenMessage final : public IOnScreenMessage {
    RR_COMPONENT(SimpleOnScreenMessage)
public:
    engine::Text* txtMessage = nullptr;                 ///< in the message's own tree
    engine::CanvasGroup* canvasMsg = nullptr;           ///< fades the whole message
    engine::RectTransform* targetRectTransform = nullptr;  ///< moves and scales
    float scaleUpDurationPercent = 0.05f;
    engine::Ease scaleUpEaseFunction = engine::Ease::Linear;
    float fadeStartTimePercent = 0.8f;
    float fadeOutDurationPercent = 0.1f;
    /// Kept for the scene data; the fade runs with the tween facility's default ease.
    engine::Ease fadeOutEaseFunction = engine::Ease::InOutSine;
    float distanceTravelUp = 100.0f;
    engine::Ease travelUpEaseFunction = engine::Ease::InOutQuad;

    void ResetProperties() override {}
    void Show(const std::string& msg, glm::vec2 startPosition, glm::vec2 contextSize, float duration,
              std::function<void()> onCompleted) override;
    const std::string& message() const override { return _message; }

protected:
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Sequence _lastSeq;
    std::string _message;
};

}  // namespace rr
