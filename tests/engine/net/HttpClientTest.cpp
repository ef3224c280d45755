// The blocking HTTP client: URLs it accepts and refuses, and what comes back from a real server
// on loopback — statuses and headers, a body over the limit, a server that does not answer in
// time, and one that is not there.

#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using engine::net::HttpClient;
using engine::net::HttpRequestOptions;
using engine::net::ParseHttpUrl;
using ::testing::HasSubstr;
using ::testing::Not;

// Refused rows leave host, port and path blank, as the loop moves on to the next row once it has
// seen that an error text was given.
TEST(HttpClientTest, UrlsAreCutIntoTheirPartsOrRefusedWithAReason) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
        const char* basePath;
    };
    // A missing port falls back to 80 or 443 by scheme, and 0 and 65536 sit just outside the range
    // of valid ports. A closing slash is dropped from the base path, so that a request path
    // beginning with a slash can be appended without doubling it.
    const Case cases[] = {
        {"http://127.0.0.1:8750", true, "127.0.0.1", 8750, ""},
        {"http://localhost/", true, "localhost", 80, ""},
        {"https://example.test/api/v1/", true, "example.test", 443, "/api/v1"},
        {"ftp://host", false, "", 0, ""},
        {"127.0.0.1:8750", false, "", 0, ""},
        {"http://:80", false, "", 0, ""},
        {"http://host:0", false, "", 0, ""},
        {"http://host:65536", false, "", 0, ""},
        {"http://host:12ab", false, "", 0, ""},
        {"http://host/path?x=1", false, "", 0, ""},
        {"http://user@host", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto url = ParseHttpUrl(c.text, &error);
        EXPECT_EQ(url.has_value(), c.ok) << c.text;
        if (!url) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->basePath, c.basePath) << c.text;
    }
}

// Runs a real httplib server on its own thread for the life of the object. The constructor returns
// only when the server is running, so a test may send its first request at once.
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/api/hello", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("ETag", "\"abc\"");
            // The tag makes the request conditional: a client that sends it back gets 304, and the
            // body is then left unset, which is what the empty body in the test relies on.
            response.status = request.get_header_value("If-None-Match") == "\"abc\"" ? 304 : 200;
            if (response.status == 200) response.set_content("hello", "text/plain");
        });
        server.Get("/api/big", [](const httplib::Request&, httplib::Response& response) {
            // 65536 bytes: far over the 1024 that one test allows, yet within the client's default
            // limit.
            response.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        server.Get("/api/slow", [](const httplib::Request&, httplib::Response& response) {
            // Must stay well above the 100 ms timeout used against this page, or the late answer
            // would arrive in time.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            response.set_content("late", "text/plain");
        });
        server.Post("/api/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 201;
            // Joining the content type and the body lets one comparison show that both reached the
            // server.
            response.set_content(request.get_header_value("Content-Type") + ":" + request.body, "text/plain");
        });
        // Binding comes before the thread starts, so the port chosen by the system is already
        // known when Client() builds its URL.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // listen_after_bind has started once the server reports it is running.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // The listening call returns only after stop, so joining first would wait for ever.
        server.stop();
        thread.join();
    }
    // The base path is why tests ask for "/hello" and reach the handler at "/api/hello".
    HttpClient Client() const { return HttpClient(*ParseHttpUrl("http://127.0.0.1:" + std::to_string(port) + "/api")); }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST(HttpClientTest, AnswersComeBackWithStatusHeadersAndBody) {
    LoopbackServer server;
    const HttpClient client = server.Client();

    const auto hello = client.Get("/hello");
    ASSERT_TRUE(hello.answered()) << hello.error;
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hello");
    // Sent as "ETag" and asked for as "etag": header names are matched without regard to case.
    EXPECT_EQ(hello.Header("etag"), "\"abc\"");

    HttpRequestOptions conditional;
    conditional.headers.emplace_back("If-None-Match", "\"abc\"");
    const auto unchanged = client.Get("/hello", conditional);
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_EQ(unchanged.body, "");

    const auto echoed = client.Post("/echo", "{\"a\":1}", "application/json");
    EXPECT_EQ(echoed.status, 201);
    EXPECT_EQ(echoed.body, "application/json:{\"a\":1}");

    // No handler is registered for this path, so the 404 comes from httplib itself and must reach
    // the caller as a status.
    EXPECT_EQ(client.Get("/missing").status, 404);
}

TEST(HttpClientTest, ALongAnswerALateAnswerAndNoServerAreErrorsNotExceptions) {
    LoopbackServer server;
    const HttpClient client = server.Client();

    HttpRequestOptions small;
    small.maxBodyBytes = 1024;
    const auto big = client.Get("/big", small);
    EXPECT_FALSE(big.answered());
    EXPECT_THAT(big.error, HasSubstr("1024"));
    // The same page without the small limit succeeds, which shows that the limit caused the
    // failure above.
    EXPECT_TRUE(client.Get("/big").answered());

    HttpRequestOptions hurried;
    hurried.timeout = std::chrono::milliseconds(100);
    const auto late = client.Get("/slow", hurried);
    EXPECT_FALSE(late.answered());
    EXPECT_THAT(late.body, Not(HasSubstr("late")));

    // Taken before the server goes, to get a port on which very likely nobody listens afterwards.
    const int freePort = server.port;
    server.server.stop();
    // The thread is no longer joinable after this, and joining it again in the destructor would
    // throw. The empty thread put in its place gives the destructor something to join.
    server.thread.join();
    server.thread = std::thread([] {});  // the fixture joins it again
    const auto nobody = HttpClient(*ParseHttpUrl("http://127.0.0.1:" + std::to_string(freePort))).Get("/hello", hurried);
    EXPECT_FALSE(nobody.answered());
    EXPECT_FALSE(nobody.error.empty());
}

}  // namespace
