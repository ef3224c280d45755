#include "game/calibration/ClickTrack.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <numbers>

namespace rr {

std::shared_ptr<const engine::AudioClip> ClickTrack::MakeClip(int frequency) {
    const auto beatFrames = static_cast<std::size_t>(std::lround(kPeriod * frequency));
    const auto clickFrames = static_cast<std::size_t>(std::lround(kClickSeconds * frequency));
    std::vector<float> samples(beatFrames * kBeatsInClip, 0.0f);
    for (int beat = 0; beat < kBeatsInClip; ++beat) {
        const double pitch = beat == 0 ? 1760.0 : 1320.0;  // the bar's first beat stands out
        for (std::size_t i = 0; i < clickFrames; ++i) {
            const double t = static_cast<double>(i) / frequency;
            // A sine from 0 (no click before the beat) that dies away in a few milliseconds.
            samples[beat * beatFrames + i] =
                static_cast<float>(0.7 * std::exp(-t / 0.008) * std::sin(2.0 * std::numbers::pi * pitch * t));
        }
    }
    return engine::AudioClip::FromPcm("CalibrationClick", std::move(samples), 1, frequency);
}

void ClickTrack::Reset() {
    loops_ = 0;
    last_ = 0.0;
    time_ = 0.0;
}

void ClickTrack::Follow(double clipPosition) {
    const double length = kPeriod * kBeatsInClip;
    // The position went back by more than half the clip: the source wrapped round.
    if (clipPosition < last_ - length / 2) ++loops_;
    last_ = clipPosition;
    time_ = static_cast<double>(loops_) * length + clipPosition;
}

void ClickTrack::Beats(std::vector<double>& out) const {
    out.clear();
    const auto last = static_cast<long>(std::floor(time_ / kPeriod)) + 1;
    for (long k = 0; k <= last; ++k) out.push_back(static_cast<double>(k) * kPeriod);
}

}  // namespace rr
