#pragma once
// Event<Args...>: an ordered list of listeners raised with arguments.
//
// Guarantees:
// - listeners run in the order they were added;
// - a listener added while the event is being raised first runs at the next raise;
// - a listener removed while the event is being raised is not called if it has not run yet;
// - RemoveAllListeners removes the run-time listeners and keeps those bound by a scene builder (Bind).
// A copied event starts with no listeners: listeners belong to the object that added them, and a
// copied component gets its own from whoever wires the copy.
// Does not: queue raises, cross threads, or order listeners by priority.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual bool RemoveId(std::uint64_t id) = 0;
};
}  // namespace detail

/// A non-owning handle to one listener. Removing through it after the event is gone does nothing.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCoreBase> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}

    /// Removes the listener; true if it was still there.
    bool Disconnect() {
        auto core = core_.lock();
        core_.reset();
        return core && core->RemoveId(id_);
    }
    bool Valid() const { return !core_.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    std::uint64_t id_ = 0;
};

/// Owns a listener: removes it when destroyed.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit on purpose
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }

private:
    Connection connection_;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    // A moved-from event is empty but usable.
    Event(Event&& other) : core_(std::exchange(other.core_, std::make_shared<Core>())) {}
    Event& operator=(Event&& other) {
        if (this != &other) core_ = std::exchange(other.core_, std::make_shared<Core>());
        return *this;
    }

    /// Adds a run-time listener.
    Connection AddListener(Callback callback) { return Add(std::move(callback), false); }
    /// Adds a listener that RemoveAllListeners keeps (the scene builder's wiring).
    Connection Bind(Callback callback) { return Add(std::move(callback), true); }
    /// Removes every run-time listener; bound listeners stay.
    void RemoveAllListeners() {
        for (auto& entry : core_->entries)
            if (!entry->bound) entry->live = false;
        core_->Compact();
    }

    /// Calls every listener in order with the given arguments.
    template <class... A>
    void Invoke(A&&... args) const {
        std::shared_ptr<Core> core = core_;  // a listener may destroy the event's owner
        RaiseGuard guard{*core};
        const std::size_t count = core->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *core->entries[i];
            if (entry.live) entry.callback(args...);
        }
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : core_->entries) n += entry->live ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Callback callback;
        bool bound;
        bool live = true;
    };

    struct Core final : detail::EventCoreBase {
        // Entries are boxed so a raise that adds listeners never moves the callback being run.
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int raising = 0;

        bool RemoveId(std::uint64_t id) override {
            for (auto& entry : entries) {
                if (entry->id == id && entry->live) {
                    entry->live = false;
                    Compact();
                    return true;
                }
            }
            return false;
        }
        void Compact() {
            if (raising == 0) std::erase_if(entries, [](const auto& e) { return !e->live; });
        }
    };

    struct RaiseGuard {
        Core& core;
        explicit RaiseGuard(Core& c) : core(c) { ++core.raising; }
        ~RaiseGuard() {
            --core.raising;
            core.Compact();
        }
    };

    Connection Add(Callback callback, bool bound) {
        const std::uint64_t id = core_->nextId++;
        core_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), bound}));
        return Connection(std::weak_ptr<detail::EventCoreBase>(core_), id);
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
