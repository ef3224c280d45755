#pragma once
// FaultPlan: the faults the back end puts on its answers on purpose, so that the game's clients
// can be tried against a slow or failing server: a wait before every answer, a fraction of the
// requests answered 503 (drawn from a seeded generator, so a run repeats), a status forced on
// every configuration request, and files whose body stops after so many bytes. Safe to use from all the server's threads at once.
// Does not: answer requests itself; the server asks it what to do.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>

namespace rr::backend {

struct FaultOptions {
    double slowSeconds = 0.0;  ///< the wait before every answer
    double failRate = 0.0;     ///< 0 to 1: the fraction of requests answered 503
    int forcedStatus = 0;      ///< 0, or the status of every /config answer
    std::uint64_t seed = 0;    ///< of the draws for failRate
    long long stallAfterBytes = -1;  ///< -1, or the bytes of a file's body sent before it stalls
};

class FaultPlan {
public:
    explicit FaultPlan(const FaultOptions& options);

    /// Waits the slow seconds, or less when Interrupt() is called; false when interrupted.
    bool Wait();
    /// Waits up to `wait` for Interrupt(); false when interrupted (the stalled files wait so).
    bool Pause(std::chrono::milliseconds wait);
    /// Ends every wait now and every later one at once (the server is stopping).
    void Interrupt();
    /// One draw: true when this request is to fail with 503. With a rate of 1 every draw is true,
    /// with 0 none is.
    bool DrawFailure();

    int forcedStatus() const { return options_.forcedStatus; }
    long long stallAfterBytes() const { return options_.stallAfterBytes; }

private:
    const FaultOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool interrupted_ = false;
    std::mt19937_64 generator_;
};

}  // namespace rr::backend
