#include "game/calibration/OffsetEstimator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace rr {
namespace {

constexpr double kMadToSigma = 1.4826;  // scales a MAD to the standard deviation of normal noise

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2.0;
}

// `value` moved by whole periods into [-period/2, period/2).
double Wrap(double value, double period) { return value - period * std::floor(value / period + 0.5); }

// The scaled MAD of `values` around `centre`.
double ScaledMad(const std::vector<double>& values, double centre) {
    std::vector<double> deviations;
    deviations.reserve(values.size());
    for (double v : values) deviations.push_back(std::abs(v - centre));
    return kMadToSigma * Median(std::move(deviations));
}

}  // namespace

OffsetEstimate OffsetEstimator::Estimate(std::span<const double> beats, std::span<const double> taps,
                                         const Limits& limits) {
    OffsetEstimate estimate;
    if (beats.size() < 2) return estimate;
    std::vector<double> gaps;
    gaps.reserve(beats.size() - 1);
    for (std::size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
    const double period = Median(std::move(gaps));
    if (!(period > 0.0)) return estimate;

    // Each tap against its nearest beat.
    std::vector<double> differences;
    differences.reserve(taps.size());
    for (double tap : taps) {
        if (tap < beats.front() - period / 2 || tap > beats.back() + period / 2) continue;
        const auto next = std::lower_bound(beats.begin(), beats.end(), tap);
        double nearest = next == beats.end() ? beats.back() : *next;
        if (next != beats.begin() && (next == beats.end() || tap - *(next - 1) < *next - tap)) nearest = *(next - 1);
        differences.push_back(tap - nearest);
    }
    estimate.taps = static_cast<int>(differences.size());
    if (differences.empty()) return estimate;

    // The circular centre: the difference the others sit closest to, a beat's wrap allowed. A
    // player who is 0.45 beat late pairs some taps with the next beat; around the centre they
    // come back to the beat they belong to.
    double centre = differences.front();
    double best = std::numeric_limits<double>::infinity();
    std::vector<double> around(differences.size());
    for (double candidate : differences) {
        for (std::size_t j = 0; j < differences.size(); ++j) around[j] = std::abs(Wrap(differences[j] - candidate, period));
        const double score = Median(around);
        if (score < best) {
            best = score;
            centre = candidate;
        }
    }
    for (std::size_t j = 0; j < differences.size(); ++j) around[j] = centre + Wrap(differences[j] - centre, period);

    // Outliers: a stray double tap, a tap on the wrong beat.
    const double median = Median(around);
    const double mad = std::max(ScaledMad(around, median), limits.minMadMs / 1000.0);
    std::vector<double> kept;
    kept.reserve(around.size());
    for (double d : around)
        if (std::abs(d - median) <= limits.outlierMads * mad) kept.push_back(d);

    estimate.kept = static_cast<int>(kept.size());
    const double offset = Median(kept);
    estimate.offsetMs = offset * 1000.0;
    estimate.spreadMs = ScaledMad(kept, offset) * 1000.0;
    if (estimate.kept < limits.minTaps)
        estimate.verdict = OffsetEstimate::Verdict::TooFewTaps;
    else if (std::abs(offset) > limits.ambiguousShare * period)
        estimate.verdict = OffsetEstimate::Verdict::HalfABeatOff;
    else if (estimate.spreadMs > limits.maxSpreadMs)
        estimate.verdict = OffsetEstimate::Verdict::TooSpread;
    else
        estimate.verdict = OffsetEstimate::Verdict::Trusted;
    return estimate;
}

const char* ToString(OffsetEstimate::Verdict verdict) {
    switch (verdict) {
        case OffsetEstimate::Verdict::Trusted: return "Trusted";
        case OffsetEstimate::Verdict::TooFewTaps: return "TooFewTaps";
        case OffsetEstimate::Verdict::TooSpread: return "TooSpread";
        case OffsetEstimate::Verdict::HalfABeatOff: return "HalfABeatOff";
    }
    return "?";
}

}  // namespace rr
