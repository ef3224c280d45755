#include "game/gameplay/TrackClock.h"

#include <algorithm>
#include <cmath>

namespace rr {

void TrackClock::Reset(double songTime) {
    songTime_ = songTime;
    rate_ = 1.0;
    drift_ = 0.0;
}

void TrackClock::Step(double seconds) {
    if (!(seconds > 0.0)) return;
    // The music is not there to follow: keep its last known pace, with no pull toward it.
    rate_ = 1.0 + drift_;
    songTime_ += seconds * rate_;
}

void TrackClock::Step(double seconds, double musicTime) {
    if (!(seconds > 0.0)) return;
    // The gap the step would leave at rate 1; the dead band is taken off it so a clock in step
    // with the music is not nudged by rounding.
    double gap = musicTime - (songTime_ + seconds);
    gap = gap > 0.0 ? std::max(0.0, gap - tuning_.deadBand) : std::min(0.0, gap + tuning_.deadBand);
    const double wanted = drift_ + tuning_.gain * gap;
    const double correction = std::clamp(wanted, -tuning_.maxSlew, tuning_.maxSlew);
    // The steady part learns only while the rate is free: a stall's long gap must not wind it up.
    if (correction == wanted)
        drift_ = std::clamp(drift_ + tuning_.integralGain * gap * seconds, -tuning_.maxDrift, tuning_.maxDrift);
    rate_ = 1.0 + correction;
    songTime_ += seconds * rate_;
}

}  // namespace rr
