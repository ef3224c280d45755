/*
 * Serves configuration, promotions, files and an event intake over HTTP, with faults that can be
 * switched on to test a client. The constructor opens the event table and registers the routes,
 * Start() binds the port and runs the accept loop on its own thread, and Stop() wakes delayed
 * requests before it joins that thread. Each route first passes the shared fault state, which may
 * delay or fail it, and only then does its work. Routes run on pool threads, so inserts into the
 * event table take a mutex.
 */
#include "tools/backend/BackendServer.h"

#include "tools/backend/ConfigDocument.h"
#include "tools/backend/EventBatch.h"
#include "tools/backend/EventTable.h"
#include "tools/backend/PromotionsDocument.h"
#include "tools/backend/ServedFiles.h"
#include "tools/backend/UtcTime.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netdb.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rr::backend {
namespace {

constexpr const char* kJson = "application/json";
// Short, so that a client holding its connection open does not hold up Stop() for long.
constexpr time_t kKeepAliveSeconds = 1;
// A stalled file's body looks this often whether its client has gone.
constexpr std::chrono::milliseconds kStallCheck{100};
// The most a file answer writes per call; the stall point is checked again before each piece.
constexpr std::size_t kFileChunkBytes = 16 * 1024;

// Only SO_REUSEADDR: httplib's default also sets SO_REUSEPORT, with which a second server on a
// port in use would share it instead of failing.
void SocketOptions(int socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Why `host`:`port` cannot be bound, found by trying it once more with a plain socket (httplib
// only says that it failed).
std::string BindFailureReason(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // getaddrinfo reports through its own codes, not errno, so the text comes from gai_strerror.
    if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0)
        return std::string("the host is not known: ") + ::gai_strerror(error);
    // Stays the answer when no socket can be made, or when this second attempt succeeds because
    // the port has been freed meanwhile.
    std::string reason = "the address cannot be bound";
    const int socket = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (socket >= 0) {
        // The same option as the real server, so that the trial bind meets the same conditions.
        SocketOptions(socket);
        // errno is read before close(), which could overwrite it.
        if (::bind(socket, found->ai_addr, found->ai_addrlen) != 0) reason = std::strerror(errno);
        ::close(socket);
    }
    ::freeaddrinfo(found);
    return reason;
}

// `text` from a client with its control characters as '?', so that it cannot fake log lines.
std::string Printable(std::string text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, spoiling UTF-8 paths. A line feed in "a\nb" gives "a?b".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// Returns void, which lets a route write `return Answer(...)` to answer and leave in one
// statement.
void Answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, kJson);
}

}  // namespace

// `listenEnded` is set by the listener thread and read by Start(), hence atomic; it tells a loop
// that has ended from one that has not begun.
class BackendServer::Http {
public:
    httplib::Server server;
    std::atomic<bool> listenEnded{false};
};

// `faults_` reads `options_`, not the moved-from parameter, so `options_` has to be declared
// first. The routes capture `this`, so the object must stay where it is while serving. No port is
// touched until Start().
BackendServer::BackendServer(BackendOptions options)
    : options_(std::move(options)), faults_(options_.faults), http_(std::make_unique<Http>()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.dir, ec))
        throw std::runtime_error(options_.dir.string() + ": no such folder");
    try {
        table_ = std::make_unique<EventTable>(options_.dir);
    } catch (const engine::SqliteError& e) {
        throw std::runtime_error(options_.dir.string() + ": cannot hold the event table: " + e.what());
    }

    httplib::Server& server = http_->server;
    const int threads = options_.threads;
    // httplib calls this when it begins listening and deletes the pool itself. A connection
    // occupies one worker until it closes, delays and stalls included.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_socket_options(SocketOptions);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_payload_max_length(options_.maxBodyBytes);
    // Calling an empty std::function would throw, so the logger is set only when there is a log.
    // It runs on the pool threads, so `log` must cope with simultaneous calls.
    if (options_.log)
        server.set_logger([log = options_.log](const httplib::Request& request, const httplib::Response& response) {
            log(fmt::format("{} {} {}", Printable(request.method), Printable(request.path), response.status));
        });

    server.Get("/config", [this](const httplib::Request& request, httplib::Response& response) {
        if (!faults_.Wait()) return Answer(response, 503, ErrorBody("the back end is stopping"));
        // Comes before the draw, so a forced status holds for every /config request that gets past
        // the wait and uses up no draw.
        if (faults_.forcedStatus() != 0) return Answer(response, faults_.forcedStatus(), ErrorBody("forced"));
        if (faults_.DrawFailure()) return Answer(response, 503, ErrorBody("failing on purpose (--fail-rate)"));
        const ConfigDocument document = LoadConfigDocument(options_.dir);
        if (document.status != 200) return Answer(response, document.status, document.body);
        // Set before the comparison, so that the 304 carries the tag as well as the 200.
        response.set_header("ETag", document.etag);
        if (ETagMatches(request.get_header_value("If-None-Match"), document.etag)) {
            response.status = 304;
            return;
        }
        Answer(response, 200, document.body);
    });

    server.Get("/promotions", [this](const httplib::Request&, httplib::Response& response) {
        if (!faults_.Wait()) return Answer(response, 503, ErrorBody("the back end is stopping"));
        if (faults_.DrawFailure()) return Answer(response, 503, ErrorBody("failing on purpose (--fail-rate)"));
        const PromotionsDocument document = LoadPromotionsDocument(options_.dir);
        Answer(response, document.status, document.body);
    });

    server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
        if (!faults_.Wait()) return Answer(response, 503, ErrorBody("the back end is stopping"));
        if (faults_.DrawFailure()) return Answer(response, 503, ErrorBody("failing on purpose (--fail-rate)"));
        // Parsed before the lock is taken, so a large batch does not hold up other inserts. A
        // batch with an error is refused whole, with nothing stored.
        const EventBatch batch = ParseEventBatch(request.body, options_.maxBatchEvents);
        if (!batch.ok()) return Answer(response, 400, ErrorBody(batch.error));
        InsertResult result;
        {
            const std::lock_guard lock(tableMutex_);
            // Taken under the lock, so that arrival times rise with the rows.
            result = table_->Insert(batch.events, FormatUtcTime(std::chrono::system_clock::now()));
        }
        Answer(response, 200, nlohmann::json{{"stored", result.stored}, {"known", result.known}}.dump());
    });

    // The pattern needs at least one character after the slash and lets further slashes through:
    // /files/a/b.png asks for "a/b.png", while /files/ alone matches no route.
    server.Get(R"(/files/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!faults_.Wait()) return Answer(response, 503, ErrorBody("the back end is stopping"));
        if (faults_.DrawFailure()) return Answer(response, 503, ErrorBody("failing on purpose (--fail-rate)"));
        ServeFile(request.matches[1].str(), response);
    });

    // A failure inside a route (the table's disk is full) is a 500 with its reason, not a
    // dropped connection.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Answer(response, 500, ErrorBody(what));
    });
    // The answers httplib makes itself (no such route, a body over the limit) get an error body too.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        // httplib calls this for error statuses, including those the routes set themselves; a body
        // already there is kept.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const std::string what = response.status == 413   ? "the body is over the limit"
                                 : response.status == 404 ? "no such route"
                                                          : "the request cannot be answered";
        response.set_content(ErrorBody(what), kJson);
        return httplib::Server::HandlerResponse::Handled;
    }));
}

// The listener has to be joined before the members go: destroying a joinable std::thread ends the
// program.
BackendServer::~BackendServer() { Stop(); }

std::filesystem::path BackendServer::filesFolder() const {
    return options_.filesDir.empty() ? options_.dir / "files" : options_.filesDir;
}

// Reads the whole file into memory, then hands it out in pieces. httplib calls the provider after
// this function has returned, so the closure shares ownership of the body.
void BackendServer::ServeFile(const std::string& requestPath, httplib::Response& response) {
    const ServedFile found = FindServedFile(filesFolder(), requestPath);
    if (found.status != 200) return Answer(response, found.status, ErrorBody(found.error));
    std::ifstream in(found.path, std::ios::binary);
    auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return Answer(response, 500, ErrorBody("the file cannot be read"));
    const long long stallAfter = faults_.stallAfterBytes();
    // The whole length is announced, so that a client sees its progress stop part-way.
    response.set_content_provider(body->size(), ContentTypeOf(found.path),
                                  [this, body, stallAfter](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      // With a stall after 20000 bytes of a 50000-byte file, the
                                      // calls send 16384 and then 3616 bytes, and the third, at
                                      // offset 20000, stalls. A limit at or past the file's end is
                                      // never reached, so the file arrives whole.
                                      if (stallAfter >= 0 && offset >= static_cast<std::size_t>(stallAfter)) {
                                          while (sink.is_writable())
                                              if (!faults_.Pause(kStallCheck)) break;
                                          // False tells httplib to give the answer up, since the
                                          // announced length can no longer be met.
                                          return false;
                                      }
                                      std::size_t count = std::min(length, kFileChunkBytes);
                                      if (stallAfter >= 0)
                                          count = std::min(count, static_cast<std::size_t>(stallAfter) - offset);
                                      return sink.write(body->data() + offset, count);
                                  });
}

void BackendServer::Start() {
    if (listener_.joinable()) throw std::logic_error("the back end is already started");
    httplib::Server& server = http_->server;
    if (options_.port == 0) {
        // Gives the port the system picked, or a negative number on failure, which is turned into
        // 0 below.
        port_ = server.bind_to_any_port(options_.host);
    } else if (server.bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
    }
    if (port_ <= 0) {
        port_ = 0;
        throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", options_.host, options_.port,
                                             BindFailureReason(options_.host, options_.port)));
    }
    // The raw pointer stays valid because the destructor joins the thread before `http_` is
    // released.
    Http* http = http_.get();
    listener_ = std::thread([http] {
        http->server.listen_after_bind();
        http->listenEnded = true;
    });
    // The socket already queues connections; waiting for the accepting loop too means that Stop()
    // always finds a running server to stop.
    while (!server.is_running() && !http->listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait ended because the loop did, so the join is brief. It also leaves `listener_` empty
    // for the destructor.
    if (!server.is_running()) {
        listener_.join();
        throw std::runtime_error(fmt::format("cannot accept connections on {}", url()));
    }
}

// The interrupt has to come first: the accept loop's thread waits for the pool's workers as it
// ends, and one sleeping through a long --slow delay or a stalled file would hold up the join.
// Serve() calls this and the destructor calls it again; the joinable() test skips the second join.
void BackendServer::Stop() {
    faults_.Interrupt();
    http_->server.stop();
    if (listener_.joinable()) listener_.join();
}

std::string BackendServer::url() const {
    const bool v6 = options_.host.find(':') != std::string::npos;
    return fmt::format("http://{}{}{}:{}", v6 ? "[" : "", options_.host, v6 ? "]" : "", port_);
}

// Names other than "localhost" are not resolved and count as not loopback.
bool BackendServer::IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace rr::backend
