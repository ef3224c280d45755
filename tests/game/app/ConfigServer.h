/*
 * Serves HTTP from a thread of its own while the test thread sets the answers and reads what was
 * asked. One mutex guards the settings and the last header seen; the request count is atomic and
 * needs no lock. The constructor returns once the server is running, so url() can be used straight
 * away.
 */
#pragma once
// A stand-in for the back end's GET /config on loopback, for the remote-configuration tests: it
// answers with a settable status, body and ETag (304 when If-None-Match matches), may wait before
// answering, and counts the requests and the If-None-Match it was sent.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace rr::test {

class ConfigServer {
public:
    ConfigServer() {
        server_.Get("/config", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests_;
            std::unique_lock lock(mutex_);
            lastIfNoneMatch_ = request.get_header_value("If-None-Match");
            // Everything is copied under the lock and the lock dropped before the wait, so a slow
            // answer does not block the test thread. A request also keeps the answer it found on
            // arrival: a change during the delay applies to later requests.
            const auto delay = delay_;
            const int status = status_;
            const std::string body = body_, etag = etag_, retryAfter = retryAfter_;
            lock.unlock();
            if (delay.count() > 0) std::this_thread::sleep_for(delay);
            // Without the check for an empty ETag, a request with no If-None-Match would equal it
            // and get a 304.
            if (status == 200 && !etag.empty() && request.get_header_value("If-None-Match") == etag) {
                response.status = 304;
                return;
            }
            response.status = status;
            if (!etag.empty()) response.set_header("ETag", etag);
            if (!retryAfter.empty()) response.set_header("Retry-After", retryAfter);
            response.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the test back end cannot bind a port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return; without it join() would wait for ever.
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    // The handler and the thread hold this, so the object must stay where it is.
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// What the next answers are.
    void Answer(int status, std::string body, std::string etag = {}, std::string retryAfter = {}) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        etag_ = std::move(etag);
        retryAfter_ = std::move(retryAfter);
    }
    void Delay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }

    int requests() const { return requests_.load(); }
    std::string lastIfNoneMatch() const {
        std::lock_guard lock(mutex_);
        return lastIfNoneMatch_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    // Mutable so that the const getter can lock it.
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::string etag_;
    std::string retryAfter_;
    std::string lastIfNoneMatch_;
    std::chrono::milliseconds delay_{0};
};

}  // namespace rr::test
