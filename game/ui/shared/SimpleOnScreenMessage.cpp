/*
 * Shows one message as a single timeline: pop-up, rise and fade overlap on it, each timed from the
 * message's duration. Each of the three references may be missing, which drops only its own part.
 * The timeline is kept in _lastSeq, so the next Show can end it before starting another, and its
 * completion tells the caller that the message is done.
 */
#include "game/ui/shared/SimpleOnScreenMessage.h"

#include "engine/core/GameObject.h"
#include "engine/tween/EaseField.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Development.h"

#include <fmt/format.h>

#include <utility>

namespace rr {

void SimpleOnScreenMessage::Show(const std::string& msg, glm::vec2 startPosition, glm::vec2 contextSize, float duration,
                                 std::function<void()> onCompleted) {
    _message = msg;
    if (txtMessage) txtMessage->text = msg;
    if (canvasMsg) canvasMsg->alpha = 1.0f;
    engine::RectTransform* rect = targetRectTransform;
    if (rect) {
        rect->anchoredPosition = startPosition;
        rect->transform().setLocalScale(glm::vec3(0.0f));
    }
    // A timeline still running (the object was handed out again early) ends where it was going; its
    // completion is not reported, as this object is in use again.
    if (_lastSeq.IsActive()) _lastSeq.Complete(false);
    _lastSeq = {};

    // On a canvas 1920 high the rise equals distanceTravelUp; at 960 it is half, so messages cover
    // the same share of the height.
    const float rise = contextSize.y * distanceTravelUp / 1920.0f;
    Development::Log(fmt::format("{} * {} / 1920.0f = {}", contextSize.y, distanceTravelUp, rise));

    engine::Sequence seq = engine::tween::NewSequence();
    if (rect) {
        seq.Insert(0.0f, engine::tween::Scale(rect->transform(), 1.0f, scaleUpDurationPercent * duration)
                             .SetEase(scaleUpEaseFunction));
        seq.Insert(0.0f, engine::tween::To(*rect, rect->anchoredPosition.y, rect->anchoredPosition.y + rise, duration)
                             .SetEase(travelUpEaseFunction));
    }
    // With shares 0.5 and 0.3 and a duration of 2 the fade runs from 1.0 to 1.6 seconds; shares
    // adding up to more than 1 would push the timeline's end, and onCompleted, past the duration.
    if (canvasMsg)
        seq.Insert(fadeStartTimePercent * duration,
                   engine::tween::To(*canvasMsg, canvasMsg->alpha, 0.0f, fadeOutDurationPercent * duration));
    // The timeline lasts the whole message even when the fade ends before it.
    seq.InsertCallback(duration, [] {});
    // The link ends the timeline with its object, so it does not go on changing destroyed parts.
    seq.SetTarget(*this).SetLink(gameObject());
    if (onCompleted) seq.OnComplete(std::move(onCompleted));
    _lastSeq = seq;
}

void SimpleOnScreenMessage::Fields(engine::FieldVisitor& v) {
    v.Reference("txtMessage", txtMessage);
    v.Reference("canvasMsg", canvasMsg);
    v.Reference("targetRectTransform", targetRectTransform);
    v.Range("scaleUpDurationPercent", scaleUpDurationPercent, 0.0f, 1.0f);
    engine::EaseField(v, "scaleUpEaseFunction", scaleUpEaseFunction);
    v.Range("fadeStartTimePercent", fadeStartTimePercent, 0.0f, 1.0f);
    v.Range("fadeOutDurationPercent", fadeOutDurationPercent, 0.0f, 1.0f);
    engine::EaseField(v, "fadeOutEaseFunction", fadeOutEaseFunction);
    // No range is set: a negative distance makes the message sink.
    v.Field("distanceTravelUp", distanceTravelUp);
    engine::EaseField(v, "travelUpEaseFunction", travelUpEaseFunction);
}

}  // namespace rr
