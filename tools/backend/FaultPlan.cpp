/*
 * Combines waits that can be cut short with a seeded draw for failures. One mutex guards both the
 * interrupt flag and the generator.
 */
#include "tools/backend/FaultPlan.h"

#include <chrono>

namespace rr::backend {

FaultPlan::FaultPlan(const FaultOptions& options) : options_(options), generator_(options.seed) {}

bool FaultPlan::Wait() {
    if (options_.slowSeconds <= 0.0) return true;
    std::unique_lock lock(mutex_);
    const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options_.slowSeconds));
    // wait_for returns the flag's value, so a full wait gives true; a flag already set ends the
    // wait at once.
    return !wake_.wait_for(lock, wait, [this] { return interrupted_; });
}

bool FaultPlan::Pause(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, wait, [this] { return interrupted_; });
}

void FaultPlan::Interrupt() {
    {
        // Setting the flag under the lock keeps a thread about to sleep from missing the wake-up.
        const std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    wake_.notify_all();
}

bool FaultPlan::DrawFailure() {
    if (options_.failRate <= 0.0) return false;
    std::uint64_t bits = 0;
    {
        const std::lock_guard lock(mutex_);
        bits = generator_();
    }
    // The top 53 bits as a double in [0, 1): the same on every standard library, unlike
    // std::uniform_real_distribution.
    const double draw = static_cast<double>(bits >> 11) * 0x1.0p-53;
    return draw < options_.failRate;
}

}  // namespace rr::backend
