#pragma once
// SplineControlPointPool: idle control points kept for reuse. Paths take their points here and give
// them back when they are regenerated or destroyed. It keeps at least `minimum` idle points after a
// Reset and never more than `threshold` (points given back beyond it are freed; a threshold below
// the minimum counts as the minimum).
// Main thread only.

#include "engine/spline/SplineControlPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SplineControlPointPool {
public:
    /// The pool every path uses: one per process, made on first use.
    static SplineControlPointPool& Shared();

    SplineControlPointPool() = default;
    SplineControlPointPool(const SplineControlPointPool&) = delete;
    SplineControlPointPool& operator=(const SplineControlPointPool&) = delete;

    /// An idle point if there is one, else a new one; always with default values.
    std::unique_ptr<SplineControlPoint> Take();
    /// Keeps the point for reuse, or frees it when the pool already holds its threshold. Null is ignored.
    void Give(std::unique_ptr<SplineControlPoint> point);
    /// Frees every idle point.
    void Clear();
    /// Tops the idle points up to the minimum, with room in its list for the threshold's worth.
    void Reset();

    void SetMinimum(std::size_t minimum);
    /// Frees idle points beyond the new threshold at once.
    void SetThreshold(std::size_t threshold);
    std::size_t minimum() const { return minimum_; }
    std::size_t threshold() const { return threshold_; }

    std::size_t idleCount() const { return idle_.size(); }
    /// Points this pool has made since it began (every one an allocation).
    std::uint64_t madeCount() const { return made_; }
    /// Points taken and not given back yet.
    std::size_t outstandingCount() const { return outstanding_; }

private:
    std::size_t cap() const { return threshold_ > minimum_ ? threshold_ : minimum_; }
    void TrimTo(std::size_t count);

    std::vector<std::unique_ptr<SplineControlPoint>> idle_;
    std::size_t minimum_ = 0;
    std::size_t threshold_ = 1024;
    std::uint64_t made_ = 0;
    std::size_t outstanding_ = 0;
};

}  // namespace engine
