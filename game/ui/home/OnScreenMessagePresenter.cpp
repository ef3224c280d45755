/*
 * Shows each notice as its own text label and takes it down after a delay. A label comes from the
 * idle pool or is created, is listed as shown, and a coroutine later hides it and pools or
 * destroys it. A label is never in the pool and the shown list at once, so a new notice cannot
 * overwrite a visible one.
 */
#include "game/ui/home/OnScreenMessagePresenter.h"

#include "engine/core/Fields.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/NoticeService.h"

#include <algorithm>

namespace rr {

void OnScreenMessagePresenter::OnEnable() {
    _notices = NoticeService::OnNotice.AddListener([this](const std::string& text) { ShowMessage(text); });
}

void OnScreenMessagePresenter::OnDisable() { _notices.Disconnect(); }

void OnScreenMessagePresenter::ShowMessage(const std::string& msg) {
    engine::GameObject& message = TakeMessageObject();
    // The text is set while the object is still inactive, so a reused label does not appear with
    // its old words.
    message.GetComponent<engine::Text>()->text = msg;
    message.SetActive(true);
    _shown.emplace_back(message);
    StartCoroutine(ReturnAfter(engine::Ref<engine::GameObject>(message), msgDuration));
}

std::vector<std::string> OnScreenMessagePresenter::VisibleMessages() const {
    std::vector<std::string> texts;
    // Labels destroyed from outside leave empty references in _shown until their coroutine runs,
    // so they are skipped.
    for (const auto& message : _shown)
        if (message) texts.push_back(message->GetComponent<engine::Text>()->text);
    return texts;
}

void OnScreenMessagePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvas", canvas);
    v.Internal("poolMessageObj", _poolMessageObj);
    v.Internal("shown", _shown);
}

engine::GameObject& OnScreenMessagePresenter::TakeMessageObject() {
    while (!_poolMessageObj.empty()) {
        engine::Ref<engine::GameObject> idle = _poolMessageObj.back();
        _poolMessageObj.pop_back();
        if (idle) return *idle;  // a pooled object may have gone with its canvas
    }
    engine::Transform& parent = canvas ? canvas->transform() : gameObject().transform();
    engine::GameObject& made = engine::GameObject::Create("OnScreenMessage", &parent);
    made.SetActive(false);
    // A band across the middle of the screen.
    auto& rect = made.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {960.0f, 140.0f};
    made.AddComponent<engine::Text>().fontSize = 60.0f;
    return made;
}

engine::Routine OnScreenMessagePresenter::ReturnAfter(engine::Ref<engine::GameObject> message, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Comes before the null check so that the entry is removed even when the object has already
    // been destroyed.
    std::erase(_shown, message);
    if (!message) co_return;
    message->SetActive(false);
    // If five labels expire with the pool empty, three are kept and the other two destroyed.
    if (static_cast<int>(_poolMessageObj.size()) < kPoolMaxSize)
        _poolMessageObj.push_back(message);
    else
        engine::Destroy(*message);
}

}  // namespace rr
