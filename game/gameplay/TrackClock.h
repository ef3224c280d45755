#pragma once
// TrackClock: where the sliding track is in the song, in seconds of music, kept in double so that
// minutes of physics steps add no error. Each step moves it on by the step at a rate near 1; while
// the music plays the rate leans toward the music clock (what the player hears), so a sound card
// whose clock runs fast or slow, or that stalled, is followed smoothly: the rate is steered by how
// far the track is from the music (and, to take out a steady drift, by how far it has been), and
// never leaves 1 ± maxSlew, so the track never jumps. A gap below the dead band is left alone: a
// clock that agrees with the music moves the track exactly one step per step.
// Does not: move any object (the composer places the track from songTime), or read the music.

namespace rr {

class TrackClock {
public:
    struct Tuning {
        double gain = 6.0;            ///< rate change per second of gap
        double integralGain = 9.0;    ///< rate change per second² of gap held
        double maxSlew = 0.25;        ///< the rate stays within 1 ± this
        double maxDrift = 0.05;       ///< the steady part of the correction stays within ± this
        double deadBand = 0.00025;    ///< seconds of gap left alone
    };

    TrackClock() = default;
    explicit TrackClock(Tuning tuning) : tuning_(tuning) {}

    /// Puts the track at `songTime`, rate 1, nothing learned.
    void Reset(double songTime);
    /// One step of `seconds` at rate 1 plus the drift learned so far (the music is not playing).
    void Step(double seconds);
    /// One step of `seconds` toward `musicTime`: where the music will be at the end of the step.
    void Step(double seconds, double musicTime);

    double songTime() const { return songTime_; }
    /// The rate of the last step (1: in step with the music).
    double rate() const { return rate_; }
    const Tuning& tuning() const { return tuning_; }

private:
    Tuning tuning_;
    double songTime_ = 0.0;
    double rate_ = 1.0;
    double drift_ = 0.0;  // learned steady correction
};

}  // namespace rr
