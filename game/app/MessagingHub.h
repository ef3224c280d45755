#pragma once
// MessagingHub: the cloud-messaging service, in process. The game subscribes to topics and listens
// for messages and for its registration token; whoever plays the sender (the back end, a tool, a
// test) delivers a message to a topic, and every listener hears it when the topic is subscribed.
// The registration token is made once per process, when registration is on and a token listener
// is added (or registration is turned on with listeners waiting).
// Thread-safe: listeners are called under the hub's lock, so removing a listener waits for a
// delivery in progress and a removed listener is never called afterwards. Listeners must not call
// back into the hub.
// Does not: store messages for later, or reach any outside service.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

struct MessagingNotification {
    std::string title;
    std::string body;
};

struct MessagingMessage {
    std::string from;  ///< the sender; "/topics/<topic>" for a topic message when left empty
    std::optional<std::string> link;
    std::optional<MessagingNotification> notification;
    std::vector<std::pair<std::string, std::string>> data;
};

class MessagingHub {
public:
    using MessageListener = std::function<void(const MessagingMessage&)>;
    using TokenListener = std::function<void(const std::string& token)>;
    using ListenerId = int;

    /// The process's hub.
    static MessagingHub& Instance();

    void SetTokenRegistrationOnInitEnabled(bool enabled);
    ListenerId AddMessageListener(MessageListener listener);
    ListenerId AddTokenListener(TokenListener listener);
    void RemoveListener(ListenerId id);

    void Subscribe(std::string_view topic);
    void Unsubscribe(std::string_view topic);
    bool IsSubscribed(std::string_view topic) const;

    /// Delivers `message` to every message listener when `topic` is subscribed; returns how many
    /// listeners heard it.
    int Deliver(std::string_view topic, MessagingMessage message);

    /// Forgets subscriptions, listeners and the token (tests start from scratch).
    void Reset();

private:
    void IssueTokenLocked();

    mutable std::mutex mutex_;
    bool registrationEnabled_ = false;
    std::string token_;
    ListenerId nextId_ = 1;
    std::map<ListenerId, MessageListener> messageListeners_;
    std::map<ListenerId, TokenListener> tokenListeners_;
    std::set<std::string, std::less<>> topics_;
};

}  // namespace rr
