// Asynchronous web requests against a real server on loopback: the outcome reaches the request
// only when the main-thread queue drains; redirects are followed up to the limit; a body over the
// limit, an error status, a missing file and an aborted stall all end in an error text.

#include "engine/core/MainThreadQueue.h"
#include "engine/net/WebRequest.h"
#include "tests/support/TempFolder.h"

using rr::test::TempFolder;

#include <httplib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using engine::MainThreadQueue;
using engine::net::WebRequest;
using engine::net::WebRequestOptions;
using ::testing::HasSubstr;

// Serves one page for each kind of ending on a thread of its own. Handlers run on httplib's
// threads, so whatever they share with the test, such as the stopping flag, has to be safe to read
// from there.
class Server {
public:
    Server() {
        server.Get("/body", [](const httplib::Request&, httplib::Response& response) {
            // One byte more than the 99'999 limit used in the table below, so the refusal is
            // tested right at its edge.
            response.set_content(std::string(100'000, 'b'), "application/octet-stream");
        });
        server.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi(request.matches[1].str());
            // The number in the path is the count of redirects still to come: /hop/2 leads to
            // /hop/1, then to /hop/0, which answers. Returning here keeps the last page from
            // redirecting to a negative number.
            if (left == 0) return response.set_content("arrived", "text/plain");
            response.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        server.Get("/to-disk", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        // Half of a body, then nothing until the client goes.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            // The declared length of 1000 is what lets the client work out its progress: 500 bytes
            // received make one half.
            response.set_content_provider(1000, "text/plain", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset == 0) return sink.write(std::string(500, 's').data(), 500);
                while (!stopping && sink.is_writable()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Returning false gives up the response, so the promised second half never arrives
                // and the body cannot count as complete.
                return false;
            });
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        // Set before stopping, so that a handler waiting in the stalled page leaves its loop;
        // otherwise the join could be held up by it.
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::atomic<bool> stopping{false};
    int port = 0;
    std::thread thread;
};

// Drains the queue until the request is done (or ten seconds pass).
void Finish(WebRequest& request, MainThreadQueue& queue) {
    // Giving up is not reported here; a caller learns of it from isDone(). Waiting in slices of 50
    // ms lets the loop look at the deadline again even when nothing is ever posted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        queue.WaitForPending(std::chrono::milliseconds(50));
        queue.Drain();
    }
}

TEST(WebRequestTest, TheOutcomeArrivesOnlyThroughTheMainThreadQueue) {
    Server server;
    MainThreadQueue queue;
    WebRequest request(server.Url("/body"));
    int completions = 0;
    // The callback counts its calls and checks that the request already reads as done when it
    // runs.
    request.SetCompleted([&](WebRequest& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
    });
    request.Send(queue);
    // True means that something is waiting in the queue, not that it has been run, which is the
    // gap the next checks look into.
    ASSERT_TRUE(queue.WaitForPending(std::chrono::seconds(10)));
    // The worker is finished, but nothing is delivered until the queue drains.
    EXPECT_FALSE(request.isDone());
    EXPECT_TRUE(request.bytes().empty());
    EXPECT_EQ(completions, 0);
    queue.Drain();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.bytes().size(), 100'000u);
    EXPECT_EQ(request.downloadProgress(), 1.0f);
}

TEST(WebRequestTest, EndsOfEachKind) {
    Server server;
    TempFolder folder("webrequest");
    const std::string file = (folder.path() / "picture.bin").string();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // a request reads them.
    std::ofstream(file, std::ios::binary) << "local bytes";
    struct Case {
        std::string url;
        std::size_t limit;
        const char* error;  // "" for a success
        int code;
        std::string bytes;
        int redirects;
    };
    // The redirect that breaks a rule is counted too: /hop/6 stops at 6 with the last 302 as its
    // code, and the hop to a file URL counts as 1. A body over the limit leaves no bytes but keeps
    // the status, while a 404 keeps its body. Code 0 stands wherever no HTTP answer came, local
    // files included. The refused row expects nothing to listen on port 1.
    const Case cases[] = {
        {server.Url("/hop/5"), 1u << 20, "", 200, "arrived", 5},
        {server.Url("/hop/6"), 1u << 20, "too many redirects (more than 5)", 302, "", 6},
        {server.Url("/loop"), 1u << 20, "too many redirects", 302, "", 6},
        {server.Url("/body"), 99'999, "the body is longer than 99999 bytes", 200, "", 0},
        {server.Url("/missing"), 1u << 20, "HTTP 404", 404, "gone", 0},
        {server.Url("/to-disk"), 1u << 20, "a redirect to a file URL is refused", 302, "", 1},
        {"file://" + file, 1u << 20, "", 0, "local bytes", 0},
        {"file://" + file, 5, "the body is longer than 5 bytes", 0, "", 0},
        {"file://" + (folder.path() / "none").string(), 1u << 20, "no such file", 0, "", 0},
        {"http://127.0.0.1:1/refused", 1u << 20, "Connection", 0, "", 0},
        {"gopher://host/x", 1u << 20, "only http and https", 0, "", 0},
        {"", 1u << 20, "not a URL", 0, "", 0},
    };
    for (const Case& c : cases) {
        // Declared before the request, and so destroyed after it; a new queue per row keeps one
        // row's outcome from reaching the next.
        MainThreadQueue queue;
        WebRequestOptions options;
        options.maxBodyBytes = c.limit;
        WebRequest request(c.url, options);
        request.Send(queue);
        Finish(request, queue);
        ASSERT_TRUE(request.isDone()) << c.url;
        // Success needs its own exact comparison, because every text contains the empty string and
        // the substring check would pass on any error.
        if (*c.error == '\0')
            EXPECT_EQ(request.error(), "") << c.url;
        else
            EXPECT_THAT(request.error(), HasSubstr(c.error)) << c.url;
        EXPECT_EQ(request.responseCode(), c.code) << c.url;
        EXPECT_EQ(request.bytes(), c.bytes) << c.url;
        EXPECT_EQ(request.redirects(), c.redirects) << c.url;
    }
}

TEST(WebRequestTest, AStalledBodyShowsPartProgressAndEndsOnAbortOrTimeout) {
    Server server;
    {
        MainThreadQueue queue;
        WebRequest request(server.Url("/stall"));
        request.Send(queue);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The byte count is polled without draining the queue: progress can be read while the
        // worker runs, unlike the outcome, which waits for a drain.
        while (request.downloadedBytes() < 500 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FLOAT_EQ(request.downloadProgress(), 0.5f);
        const auto aborted = std::chrono::steady_clock::now();
        request.Abort();
        Finish(request, queue);
        EXPECT_EQ(request.error(), "aborted");
        // The server would hold the connection open, so an end this soon has to come from the
        // abort. The half already received is thrown away.
        EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::seconds(5));
        EXPECT_TRUE(request.bytes().empty());
    }
    MainThreadQueue queue;
    WebRequestOptions quick;
    // The second request is left alone and has to end by its own timeout, long before the ten
    // seconds that Finish allows. Its error text is left open; it must just not be empty.
    quick.timeout = std::chrono::milliseconds(300);
    WebRequest request(server.Url("/stall"), quick);
    request.Send(queue);
    Finish(request, queue);
    EXPECT_NE(request.error(), "");
    EXPECT_TRUE(request.bytes().empty());
}

TEST(WebRequestTest, DestroyingARunningRequestDeliversNothing) {
    Server server;
    MainThreadQueue queue;
    {
        // The inner scope destroys the request while the page is still stalled; the queue outside
        // it lives on and can still be drained safely.
        WebRequest request(server.Url("/stall"));
        request.SetCompleted([](WebRequest&) { ADD_FAILURE() << "no completion after the request is gone"; });
        request.Send(queue);
    }
    queue.Drain();  // the outcome posted by the aborted worker finds no request
}

}  // namespace
