/*
 * Turns notices into pooled message objects on screen. Awake builds the pool from the template,
 * and from then on ShowMessage takes an object out, lists it in _shown and starts it with a
 * callback. That callback leads to Returned, which takes the object off the list and gives it back
 * to the pool. Listening for notices starts and stops with the component being enabled.
 */
#include "game/ui/shared/OnScreenMessagePresenter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/NoticeService.h"
#include "game/ui/shared/SimpleOnScreenMessage.h"

#include <algorithm>

namespace rr {

// The pool, the list and the connection are left out: they belong to the original's own messages
// and listener.
OnScreenMessagePresenter::OnScreenMessagePresenter(const OnScreenMessagePresenter& other)
    : Component(other),
      canvas(other.canvas),
      rtMessageStartPosition(other.rtMessageStartPosition),
      onScreenMessageTemplate(other.onScreenMessageTemplate),
      msgDuration(other.msgDuration) {}

void OnScreenMessagePresenter::Awake() {
    IOnScreenMessage* orig = onScreenMessageTemplate ? onScreenMessageTemplate : &MakePlainTemplate();
    // Copies are what the player sees, so the template itself is switched off, also when it comes
    // from the scene.
    orig->gameObject().SetActive(false);
    _poolMessageObj = std::make_unique<DefaultObjectPool<IOnScreenMessage>>(orig, kPoolMadeSize);
    _poolMessageObj->setMaxPoolSize(kPoolMaxSize);
}

void OnScreenMessagePresenter::OnEnable() {
    _notices = NoticeService::OnNotice.AddListener([this](const std::string& text) { ShowMessage(text); });
}

void OnScreenMessagePresenter::OnDisable() { _notices.Disconnect(); }

void OnScreenMessagePresenter::ShowMessage(const std::string& msg) {
    // Before Awake there is no pool, and the message is dropped.
    IOnScreenMessage* message = _poolMessageObj ? _poolMessageObj->attainReusable() : nullptr;
    if (!message) return;  // the template went with its canvas
    engine::Transform& parent = canvas ? canvas->transform() : transform();
    message->transform().SetParent(&parent, false);
    const glm::vec2 start = rtMessageStartPosition ? rtMessageStartPosition->anchoredPosition : glm::vec2(0.0f);
    const glm::vec2 size = canvas ? canvas->rect().size() : engine::RectTransform::kReferenceSize;
    // Listed before Show, so Returned finds it even if the callback runs within Show.
    _shown.emplace_back(message);
    // The callback can outlive the presenter or the message; these references then test false and
    // nothing is returned.
    engine::Ref<OnScreenMessagePresenter> self(this);
    engine::Ref<IOnScreenMessage> shown(message);
    message->Show(msg, start, size, msgDuration, [self, shown] {
        if (self && shown) self->Returned(shown.get());
    });
}

void OnScreenMessagePresenter::Returned(IOnScreenMessage* message) {
    std::erase(_shown, engine::Ref<IOnScreenMessage>(message));
    _poolMessageObj->releaseReusable(message);
}

std::vector<std::string> OnScreenMessagePresenter::VisibleMessages() const {
    std::vector<std::string> texts;
    // A message destroyed while showing can still be listed, so it is skipped here.
    for (const auto& message : _shown)
        if (message) texts.push_back(message->message());
    return texts;
}

IOnScreenMessage& OnScreenMessagePresenter::MakePlainTemplate() {
    // A band across the middle of the screen: a label that pops up, floats and fades.
    engine::GameObject& made = engine::GameObject::Create("OnScreenMessage", &transform());
    // Switched off before its parts are added, so it does not become active as a message while
    // half built.
    made.SetActive(false);
    auto& rect = made.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {960.0f, 140.0f};
    auto& text = made.AddComponent<engine::Text>();
    text.fontSize = 60.0f;
    auto& message = made.AddComponent<SimpleOnScreenMessage>();
    message.txtMessage = &text;
    message.canvasMsg = &made.AddComponent<engine::CanvasGroup>();
    message.targetRectTransform = &rect;
    onScreenMessageTemplate = &message;
    return message;
}

void OnScreenMessagePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvas", canvas);
    v.Reference("rtMessageStartPosition", rtMessageStartPosition);
    v.Reference("onScreenMessageTemplate", onScreenMessageTemplate);
    v.Range("msgDuration", msgDuration, 0.0f, 60.0f);
}

}  // namespace rr
