#pragma once
// A back end on a free loopback port in a fresh folder, an httplib client for it, and the batches
// the tests post. The table is read back through a connection of its own, as another program
// would read it.

#include "tests/support/TempFolder.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/EventTable.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace rr::backend::test {

/// One event of a batch as JSON text; `params` is spliced in as it stands.
inline std::string EventJson(const std::string& id, const std::string& leg = "engine",
                             const std::string& params = R"({"song_id": 2, "song_title": "Ode to Joy"})") {
    return R"({"id": ")" + id + R"(", "leg": ")" + leg +
           R"(", "name": "song_start", "time": "2026-12-26T10:00:00.123Z", "params": )" + params + "}";
}

/// {"events": [...]} of events made by EventJson.
inline std::string BatchJson(const std::vector<std::string>& ids) {
    std::string events;
    for (const std::string& id : ids) events += (events.empty() ? "" : ", ") + EventJson(id);
    return R"({"events": [)" + events + "]}";
}

class BackendFixture : public ::testing::Test {
protected:
    void TearDown() override { server_.reset(); }

    /// Starts the back end with `options` (its folder and port are set here).
    BackendServer& Start(BackendOptions options = {}) {
        options.dir = folder_.path();
        options.port = 0;
        server_ = std::make_unique<BackendServer>(std::move(options));
        server_->Start();
        return *server_;
    }

    httplib::Client Client() const { return httplib::Client("127.0.0.1", server_->port()); }

    httplib::Result PostEvents(const std::string& body) const {
        return Client().Post("/events", body, "application/json");
    }

    void WriteConfig(const std::string& text) const {
        std::ofstream(folder_.path() / "config.json", std::ios::binary | std::ios::trunc) << text;
    }

    /// Every stored event, in arrival order.
    std::vector<StoredEvent> Stored() const { return EventTable(folder_.path()).ListSince(0, 1'000'000); }

    std::vector<std::string> StoredIds() const {
        std::vector<std::string> ids;
        for (const StoredEvent& row : Stored()) ids.push_back(row.event.id);
        return ids;
    }

    rr::test::TempFolder folder_{"backend"};
    std::unique_ptr<BackendServer> server_;
};

}  // namespace rr::backend::test
