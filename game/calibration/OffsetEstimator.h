#pragma once
// OffsetEstimator: how late the player hears the sound, from a steady beat and the player's taps on
// it. Each tap is paired with its nearest beat; the differences are taken around their circular
// centre (so an offset near half a beat is not split between two beats), taps beyond a few scaled
// median absolute deviations are dropped, and the offset is the median of the rest. The spread
// (the scaled MAD of the kept differences, about one standard deviation for steady hands) says
// whether to trust it. All times are on one clock, seconds: the music clock of the played beat.
// Does not: record taps or play the beat (the calibration screen does), or store the result.

#include <span>

namespace rr {

struct OffsetEstimate {
    enum class Verdict {
        Trusted,       ///< enough taps, close together
        TooFewTaps,    ///< fewer kept taps than Limits::minTaps
        TooSpread,     ///< the taps scatter more than Limits::maxSpreadMs
        HalfABeatOff,  ///< the taps sit near half a beat: early and late cannot be told apart
    };
    int taps = 0;            ///< taps near a beat
    int kept = 0;            ///< of those, taps left after the outliers are dropped
    double offsetMs = 0.0;   ///< > 0: the sound is heard that long after the device played it
    double spreadMs = 0.0;   ///< scaled MAD of the kept differences
    Verdict verdict = Verdict::TooFewTaps;

    bool trusted() const { return verdict == Verdict::Trusted; }
};

class OffsetEstimator {
public:
    struct Limits {
        int minTaps = 8;             ///< kept taps needed to trust the offset
        double maxSpreadMs = 25.0;   ///< a wider spread is not trusted
        double outlierMads = 3.0;    ///< taps further than this many scaled MADs are dropped
        double minMadMs = 2.0;       ///< the MAD is taken as at least this (a perfectly steady series)
        double ambiguousShare = 0.4; ///< an offset beyond this share of a beat is half a beat off
    };

    /// `beats` ascending, at least two; `taps` in any order. A tap further than half a beat from
    /// the first or last beat has no beat and is not counted.
    static OffsetEstimate Estimate(std::span<const double> beats, std::span<const double> taps, const Limits& limits);
    static OffsetEstimate Estimate(std::span<const double> beats, std::span<const double> taps) {
        return Estimate(beats, taps, Limits{});
    }
};

/// "Trusted", "TooFewTaps", "TooSpread", "HalfABeatOff".
const char* ToString(OffsetEstimate::Verdict verdict);

}  // namespace rr
