/*
 * Adds the `backend` command group to the command line and runs its two jobs, serving and listing
 * events. Parsing does none of the work: the option values land in shared objects, and a chosen
 * subcommand leaves a closure in `command` for the caller to run later. Serving copies the options
 * into the server's own, starts it and sleeps until a stop signal. Listing pages through the event
 * table by row number and can go on polling. Both jobs block the stop signals before their main
 * work, so that a signal ends them in order.
 */
#include "tools/backend/BackendCommands.h"

#include "tools/OptionChecks.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/EventTable.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <pthread.h>
#include <signal.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

constexpr double kMaxSlowSeconds = 3600.0;
// Rows read from the table at a time, and how often --follow looks for new ones.
constexpr std::size_t kRowsPerRead = 1000;
// A fifth of a second. WaitFor() puts it in the nanosecond field alone, so it has to stay below
// 1'000'000'000.
constexpr long kFollowPollNanoseconds = 200'000'000;

constexpr const char* kNoAuthentication =
    "The back end has no authentication: anyone who can reach its address can read the configuration "
    "and add events. It binds 127.0.0.1 unless --host says otherwise.";

// SIGINT and SIGTERM held back from this thread (and the threads it starts) while alive, to be
// taken with Wait() instead of ending the program.
class StopSignals {
public:
    // Threads started earlier keep their own mask and could still take the signal, so this has to
    // be constructed before other threads start.
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, &previous_);
    }
    // A signal still pending, such as a second SIGINT during shutdown, is delivered once the old
    // mask lets it through.
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// Waits for one of them.
    void Wait() const {
        // Which of the two arrived is dropped, since both mean stop. sigwait returns an error
        // number on failure, hence the retry.
        int signal = 0;
        while (sigwait(&set_, &signal) != 0) {
        }
    }
    /// True when one of them arrived within `nanoseconds`.
    bool WaitFor(long nanoseconds) const {
        const timespec timeout{0, nanoseconds};
        // sigtimedwait gives the signal's number, or -1 on a timeout or an interruption; the
        // caller takes both as "nothing yet" and polls again.
        return sigtimedwait(&set_, nullptr, &timeout) > 0;
    }

private:
    sigset_t set_{};
    sigset_t previous_{};
};

// Returns the folder as given, or throws. With the error code, a path that cannot be examined gets
// the same message instead of a filesystem exception.
fs::path ExistingFolder(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ToolError(dir + ": no such folder (make it first; the back end keeps its files there)");
    return dir;
}

// The initial values are what applies when an option is left out. A `status` of 0 forces nothing,
// and a negative `stallAfter` never stalls, whereas 0 stalls before the first byte.
struct ServeOptions {
    std::string dir;
    std::string host = "127.0.0.1";
    int port = 0;
    double slow = 0.0;
    double failRate = 0.0;
    int status = 0;
    std::uint64_t seed = 0;
    std::string files;
    long long stallAfter = -1;
};

void Serve(const ServeOptions& options, Streams streams) {
    backend::BackendOptions server;
    server.dir = ExistingFolder(options.dir);
    server.host = options.host;
    server.port = options.port;
    if (!options.files.empty()) server.filesDir = ExistingFolder(options.files);
    // Filled by position: the order has to follow the fault settings' own, and two swapped doubles
    // would still compile.
    server.faults = {options.slow, options.failRate, options.status, options.seed, options.stallAfter};
    // Every answer as one line on standard error; the request threads take turns.
    auto logMutex = std::make_shared<std::mutex>();
    // The mutex is shared because std::function needs a copyable closure and a mutex cannot be
    // copied.
    server.log = [logMutex, streams](const std::string& line) {
        const std::lock_guard lock(*logMutex);
        streams.err << line << std::endl;
    };
    if (!backend::BackendServer::IsLoopbackHost(options.host))
        streams.err << "rr-tool: warning: " << options.host
                    << " is not a loopback address; the back end has no authentication, so anyone who can reach "
                       "it can read its configuration and add events\n";

    const StopSignals signals;  // before the server's threads start, so that they inherit it
    // Declared after `signals`, so it is destroyed first, even when Start() throws: its threads
    // are gone before the signals are unblocked.
    backend::BackendServer running(server);
    running.Start();
    // Printed only after Start() returns, so that the port is the real one even for --port 0. The
    // flush lets a script reading a pipe see it at once.
    streams.out << "listening on " << running.url() << std::endl;
    signals.Wait();
    running.Stop();
}

// received <TAB> leg <TAB> name <TAB> params (JSON, or null). Names hold no control characters
// (the server refuses them) and compact JSON no raw tab, so the columns are unambiguous.
void PrintEvent(const backend::StoredEvent& row, std::ostream& out) {
    out << row.received << '\t' << row.event.leg << '\t' << row.event.name << '\t'
        << (row.event.params ? *row.event.params : "null") << '\n';
}

// Prints in pages, with the last printed row number as the cursor. With 2500 stored rows the reads
// give 1000, 1000 and 500; the short page shows that the end is reached.
void Events(const std::string& dir, bool follow, Streams streams) {
    const fs::path folder = ExistingFolder(dir);
    const StopSignals signals;
    backend::EventTable table(folder);
    std::int64_t last = 0;
    for (;;) {
        const std::vector<backend::StoredEvent> rows = table.ListSince(last, kRowsPerRead);
        for (const backend::StoredEvent& row : rows) PrintEvent(row, streams.out);
        // An empty page keeps the cursor, as there is no last row to take it from.
        if (!rows.empty()) last = rows.back().row;
        // A full page may have more behind it, so read again without waiting.
        if (rows.size() == kRowsPerRead) continue;
        if (!follow) return;
        // Pushes the rows out before each wait, and ends the loop when the output no longer takes
        // them.
        if (!streams.out.flush()) throw ToolError("cannot write the output");
        if (signals.WaitFor(kFollowPollNanoseconds)) return;
    }
}

}  // namespace

// `command` is captured by reference and assigned during parsing, so it has to outlive the parse.
void AddBackendCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* backend = app.add_subcommand("backend", "The local back end of the game's remote configuration and analytics.");
    backend->require_subcommand(1);

    CLI::App* serve = backend->add_subcommand(
        "serve", std::string("Serve GET /config (from DIR/config.json), GET /promotions (from DIR/promotions.json), "
                             "POST /events (into DIR/events.sqlite) and GET /files/PATH (from DIR/files or --files) "
                             "until SIGINT or SIGTERM; prints \"listening on http://HOST:PORT\" once it accepts "
                             "connections and every answer on standard error. ") +
                     kNoAuthentication);
    // CLI11 keeps references to these fields and writes them while parsing, after this function
    // has returned. The callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<ServeOptions>();
    serve->add_option("--dir", options->dir, "Folder of config.json and events.sqlite (must exist)")->required();
    serve->add_option("--host", options->host, "Address to bind (default 127.0.0.1)");
    serve->add_option("--port", options->port, "Port to listen on; 0 (the default) picks a free one")
        ->check(WholeNumber(0, 65535));
    serve->add_option("--slow", options->slow, "Wait this many seconds before every answer")
        ->check(FiniteNumber(0.0, kMaxSlowSeconds, "seconds"));
    serve->add_option("--fail-rate", options->failRate, "Answer this fraction of the requests with 503 (0 to 1)")
        ->check(FiniteNumber(0.0, 1.0));
    serve->add_option("--status", options->status, "Answer every /config request with this status and {\"error\": \"forced\"}")
        ->check(WholeNumber(200, 599));
    serve->add_option("--seed", options->seed, "Seed of the --fail-rate draws (default 0), so that a run repeats")
        ->check(WholeNumberOf<std::uint64_t>());
    serve->add_option("--files", options->files, "Folder served under GET /files/ (default DIR/files)");
    serve->add_option("--stall-after", options->stallAfter,
                      "Send this many bytes of every file's body, then stall until the client gives up")
        ->check(WholeNumberOf<long long>());
    // Runs during parsing and only stores the job, so Serve() starts, and throws, outside the
    // parser.
    serve->callback([&command, options, streams] { command = [options, streams] { Serve(*options, streams); }; });

    CLI::App* events = backend->add_subcommand(
        "events", "Print the stored events in arrival order, one a line: received time (UTC), leg, name and params as "
                  "JSON (null when none), separated by tabs.");
    auto dir = std::make_shared<std::string>();
    auto follow = std::make_shared<bool>(false);
    events->add_option("--dir", *dir, "The back end's folder")->required();
    events->add_flag("--follow", *follow, "Keep printing new events as they arrive, until SIGINT or SIGTERM");
    events->callback([&command, dir, follow, streams] {
        command = [dir, follow, streams] { Events(*dir, *follow, streams); };
    });
}

}  // namespace rr::tool
