#pragma once
// A back end for the analytics upload tests: POST /events on loopback, as the protocol has it,
// keeping each id once, with faults to order — the next N answers forced to a status, batches
// holding a named event refused with 400, some ids left out of the acknowledgement. Its table and
// counts are safe to read while the uploader runs.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace rr::test {

class FakeEventBackend {
public:
    struct Row {
        std::string leg, name;
        nlohmann::json params;
        int copies = 0;  ///< how many times it was posted
    };

    /// Listens on `port` (0: any free one).
    explicit FakeEventBackend(int port = 0) {
        server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
        port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
        // Bound means listening: connections wait in the backlog until the thread accepts them.
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeEventBackend() {
        // A stop before the accept loop runs would be lost, and the join would wait for ever.
        while (port_ > 0 && !server_.is_running()) std::this_thread::yield();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void FailNext(int count, int status) {
        std::lock_guard guard(lock_);
        failNext_ = count;
        failStatus_ = status;
    }
    void RefuseBatchesWith(std::string name) {
        std::lock_guard guard(lock_);
        refused_.insert(std::move(name));
    }
    /// Ids whose event name passes are stored but left out of the answer.
    void LeaveOutOfAnswer(std::function<bool(const std::string& name)> leaveOut) {
        std::lock_guard guard(lock_);
        leaveOut_ = std::move(leaveOut);
    }

    std::map<std::string, Row> table() const {
        std::lock_guard guard(lock_);
        return table_;
    }
    int requests() const { return requests_.load(); }
    std::size_t largestBatch() const {
        std::lock_guard guard(lock_);
        return largestBatch_;
    }

private:
    void Handle(const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        std::lock_guard guard(lock_);
        if (failNext_ > 0) {
            --failNext_;
            response.status = failStatus_;
            response.set_content(R"({"error": "forced"})", "application/json");
            return;
        }
        const nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
        if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) {
            response.status = 400;
            response.set_content(R"({"error": "not a batch"})", "application/json");
            return;
        }
        for (const auto& e : batch["events"])
            if (refused_.count(e.value("name", ""))) {
                response.status = 400;
                response.set_content(R"({"error": "a refused event"})", "application/json");
                return;
            }
        largestBatch_ = std::max(largestBatch_, batch["events"].size());
        nlohmann::json stored = nlohmann::json::array(), known = nlohmann::json::array();
        for (const auto& e : batch["events"]) {
            const std::string id = e.at("id").get<std::string>();
            Row& row = table_[id];
            const bool fresh = row.copies++ == 0;
            if (fresh) row = {e.at("leg").get<std::string>(), e.at("name").get<std::string>(), e.at("params"), 1};
            if (leaveOut_ && leaveOut_(row.name)) continue;
            (fresh ? stored : known).push_back(id);
        }
        response.set_content(nlohmann::json{{"stored", stored}, {"known", known}}.dump(), "application/json");
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex lock_;
    std::map<std::string, Row> table_;
    std::atomic<int> requests_{0};
    int failNext_ = 0;
    int failStatus_ = 503;
    std::set<std::string> refused_;
    std::function<bool(const std::string&)> leaveOut_;
    std::size_t largestBatch_ = 0;
};

}  // namespace rr::test
