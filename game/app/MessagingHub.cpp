/*
 * Passes messages and a made-up registration token to registered callbacks inside one process.
 * Listeners live in two maps fed by one id counter, and one mutex guards all the state. Callbacks
 * run while that mutex is held, and it is not recursive.
 */
#include "game/app/MessagingHub.h"

#include <array>
#include <cstdio>
#include <random>

namespace rr {

MessagingHub& MessagingHub::Instance() {
    static MessagingHub hub;
    return hub;
}

// The caller must already hold mutex_. The token is made once as four groups of eight hex digits,
// 32 characters, and later calls send the same one again.
void MessagingHub::IssueTokenLocked() {
    if (!registrationEnabled_ || tokenListeners_.empty()) return;
    if (token_.empty()) {
        std::random_device random;
        std::array<char, 9> part{};
        for (int i = 0; i < 4; ++i) {
            std::snprintf(part.data(), part.size(), "%08x", static_cast<unsigned>(random()));
            token_ += part.data();
        }
    }
    for (const auto& entry : tokenListeners_) entry.second(token_);
}

void MessagingHub::SetTokenRegistrationOnInitEnabled(bool enabled) {
    std::lock_guard guard(mutex_);
    // Only a change from off to on announces the token; enabling twice tells nobody again.
    const bool turnedOn = enabled && !registrationEnabled_;
    registrationEnabled_ = enabled;
    if (turnedOn) IssueTokenLocked();
}

MessagingHub::ListenerId MessagingHub::AddMessageListener(MessageListener listener) {
    std::lock_guard guard(mutex_);
    const ListenerId id = nextId_++;
    messageListeners_.emplace(id, std::move(listener));
    return id;
}

MessagingHub::ListenerId MessagingHub::AddTokenListener(TokenListener listener) {
    std::lock_guard guard(mutex_);
    const ListenerId id = nextId_++;
    // The argument has been moved from, so the stored copy is the one to call.
    const TokenListener& stored = tokenListeners_.emplace(id, std::move(listener)).first->second;
    if (registrationEnabled_) {
        if (token_.empty())
            IssueTokenLocked();  // the first listener: the token is made now
        else
            stored(token_);
    }
    return id;
}

void MessagingHub::RemoveListener(ListenerId id) {
    std::lock_guard guard(mutex_);
    // An id belongs to one map at most, so erasing from both removes just that listener, and an
    // unknown id does nothing.
    messageListeners_.erase(id);
    tokenListeners_.erase(id);
}

void MessagingHub::Subscribe(std::string_view topic) {
    std::lock_guard guard(mutex_);
    topics_.emplace(topic);
}

void MessagingHub::Unsubscribe(std::string_view topic) {
    std::lock_guard guard(mutex_);
    if (const auto it = topics_.find(topic); it != topics_.end()) topics_.erase(it);
}

bool MessagingHub::IsSubscribed(std::string_view topic) const {
    std::lock_guard guard(mutex_);
    return topics_.contains(topic);
}

int MessagingHub::Deliver(std::string_view topic, MessagingMessage message) {
    if (message.from.empty()) message.from = "/topics/" + std::string(topic);
    std::lock_guard guard(mutex_);
    if (!topics_.contains(topic)) return 0;
    int heard = 0;
    for (const auto& entry : messageListeners_) {
        entry.second(message);
        ++heard;
    }
    return heard;
}

void MessagingHub::Reset() {
    std::lock_guard guard(mutex_);
    // nextId_ keeps counting, so an id from before the reset cannot remove a later listener.
    registrationEnabled_ = false;
    token_.clear();
    messageListeners_.clear();
    tokenListeners_.clear();
    topics_.clear();
}

}  // namespace rr
