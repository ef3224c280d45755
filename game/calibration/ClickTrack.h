#pragma once
// ClickTrack: the calibration's steady beat. The clip is a bar of clicks made here (a short
// decaying tone on every beat, the bar's first one higher), to be played looped by an AudioSource
// through the mixer; the clock follows the source's position as the device has played it and
// counts the loops, so the beats and the player's taps sit on one clock that only goes forward.
// Does not: play the clip, or read the frame clock (taps are stamped with this clock's time).

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace rr {

class ClickTrack {
public:
    static constexpr double kPeriod = 0.6;   ///< seconds between beats (100 per minute)
    static constexpr int kBeatsInClip = 4;   ///< one bar; the clip loops
    static constexpr double kClickSeconds = 0.04;

    /// The bar of clicks at `frequency` Hz, mono; each click starts on its beat's first sample.
    static std::shared_ptr<const engine::AudioClip> MakeClip(int frequency = 48000);

    /// Back to 0, no loop counted: for a source started again from the start of the clip.
    void Reset();
    /// The looping source's position now, seconds into the clip; the clock moves on to it.
    void Follow(double clipPosition);
    /// Seconds of beat played since the source started.
    double time() const { return time_; }
    /// The beats from the first to the first one after time(), appended to `out` (cleared first).
    void Beats(std::vector<double>& out) const;

private:
    long loops_ = 0;
    double last_ = 0.0;  // the last clip position
    double time_ = 0.0;
};

}  // namespace rr
