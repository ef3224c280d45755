#pragma once
// OwnedConnection: a listener that a component added to an event it does not own (a scene
// notification, another service's event). The listener is removed when the holder goes or calls
// Disconnect. A copy starts empty: an instantiated copy of the component adds its own listeners.

#include "engine/core/Event.h"

#include <utility>

namespace rr {

class OwnedConnection {
public:
    OwnedConnection() = default;
    OwnedConnection(const OwnedConnection&) {}
    OwnedConnection& operator=(const OwnedConnection&) { return *this; }
    OwnedConnection& operator=(engine::Connection connection) {
        connection_ = engine::ScopedConnection(std::move(connection));
        return *this;
    }

    void Disconnect() { connection_.Disconnect(); }

private:
    engine::ScopedConnection connection_;
};

}  // namespace rr
