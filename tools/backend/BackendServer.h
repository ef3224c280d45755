#pragma once
// BackendServer: the local back end the game's remote services talk to, on its own threads in this
// process: GET /config from DIR/config.json, GET /promotions from DIR/promotions.json, POST /events
// into DIR/events.sqlite and GET /files/<path> from the files folder (DIR/files unless told otherwise), as
// docs/backend-protocol.md describes, with the faults of FaultPlan on request. Binds 127.0.0.1
// unless told otherwise; port 0 picks a free port. Requests are answered by a pool of threads;
// the event table is one SQLite connection behind a lock (SQLite lets one writer in at a time
// anyway, and one connection never waits on another's lock).
// Does not: authenticate anyone (a developer tool for loopback), speak TLS, serve a file from
// outside the files folder (ServedFiles.h), or write anywhere but
// DIR/events.sqlite (and SQLite's files beside it).

#include "tools/backend/FaultPlan.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
struct Response;
}

namespace rr::backend {

class EventTable;

struct BackendOptions {
    std::filesystem::path dir;      ///< holds config.json and events.sqlite; must exist
    std::filesystem::path filesDir;  ///< served under /files/; empty: DIR/files
    std::string host = "127.0.0.1";
    int port = 0;                   ///< 0: a free port, see BackendServer::port()
    FaultOptions faults;
    std::size_t maxBodyBytes = 1024 * 1024;  ///< a longer POST body is answered 413
    std::size_t maxBatchEvents = 1000;       ///< a larger batch is answered 400
    int threads = 8;                         ///< requests answered at once
    /// Called with "METHOD PATH STATUS" after every answer, from the request threads; none: quiet.
    std::function<void(const std::string&)> log;
};

class BackendServer {
public:
    /// Opens the event table (making it when missing); std::runtime_error when `dir` is not a
    /// folder or cannot hold the table.
    explicit BackendServer(BackendOptions options);
    /// Stops the server.
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    /// Listens on a thread of its own and returns once connections are accepted; std::runtime_error
    /// naming the address and the reason (a port in use, an address not on this machine).
    void Start();
    /// Stops accepting, ends the slow waits and returns once every request thread is done. Safe to
    /// call twice or before Start().
    void Stop();

    /// The port listened on, once started.
    int port() const { return port_; }
    /// "http://HOST:PORT" (an IPv6 host in brackets), once started.
    std::string url() const;

    /// The folder GET /files/ serves.
    std::filesystem::path filesFolder() const;

    /// True for 127.0.0.0/8, ::1 and "localhost".
    static bool IsLoopbackHost(const std::string& host);

private:
    class Http;  // the httplib server and its routes, kept out of this header

    void ServeFile(const std::string& requestPath, httplib::Response& response);

    BackendOptions options_;
    FaultPlan faults_;
    std::mutex tableMutex_;  // one request at a time in the event table
    std::unique_ptr<EventTable> table_;
    std::unique_ptr<Http> http_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace rr::backend
