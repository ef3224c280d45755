#include "engine/audio/Mixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

Mixer::Mixer(int frequency, int channels) { SetFormat(frequency, channels); }

void Mixer::SetFormat(int frequency, int channels) {
    if (frequency <= 0 || channels <= 0)
        throw std::invalid_argument("an audio output needs a rate and channels above 0");
    frequency_ = frequency;
    channels_ = channels;
    for (Voice& v : voices_) ForgetBlock(v);  // the last block was measured in the old rate's frames
}

Mixer::Voice& Mixer::At(VoiceId id) { return const_cast<Voice&>(std::as_const(*this).At(id)); }

const Mixer::Voice& Mixer::At(VoiceId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= voices_.size() || !voices_[static_cast<std::size_t>(id)].used)
        throw std::logic_error("audio voice " + std::to_string(id) + " does not exist");
    return voices_[static_cast<std::size_t>(id)];
}

VoiceId Mixer::Add() {
    VoiceId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<VoiceId>(voices_.size());
        voices_.emplace_back();
    }
    voices_[static_cast<std::size_t>(id)] = Voice{};
    voices_[static_cast<std::size_t>(id)].used = true;
    return id;
}

std::shared_ptr<const AudioClip> Mixer::Remove(VoiceId id) {
    Voice& v = At(id);
    std::shared_ptr<const AudioClip> clip = std::move(v.clip);
    v = Voice{};
    free_.push_back(id);
    return clip;
}

void Mixer::TakeVoices(Mixer& other) {
    if (&other == this) return;
    if (voiceCount() != 0) throw std::logic_error("an audio device that already has voices cannot take more over");
    voices_ = std::move(other.voices_);
    free_ = std::move(other.free_);
    other.voices_.clear();
    other.free_.clear();
    for (Voice& v : voices_) ForgetBlock(v);
}

std::shared_ptr<const AudioClip> Mixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    Voice& v = At(id);
    std::swap(v.clip, clip);
    v.state = VoiceState::Stopped;
    v.startPending = false;
    v.position = 0.0;
    ForgetBlock(v);
    return clip;
}

void Mixer::Play(VoiceId id) {
    Voice& v = At(id);
    if (v.state == VoiceState::Playing || !v.clip) return;
    if (v.state == VoiceState::Stopped) v.startPending = true;
    v.state = VoiceState::Playing;
    ForgetBlock(v);
}

void Mixer::Pause(VoiceId id) {
    Voice& v = At(id);
    if (v.state != VoiceState::Playing) return;
    // What the device has taken is gone to the speaker: the voice holds where its last block ended.
    v.state = VoiceState::Paused;
    ForgetBlock(v);
}

void Mixer::UnPause(VoiceId id) {
    Voice& v = At(id);
    if (v.state != VoiceState::Paused) return;
    v.state = VoiceState::Playing;
    ForgetBlock(v);
}

void Mixer::Stop(VoiceId id) {
    Voice& v = At(id);
    v.state = VoiceState::Stopped;
    v.startPending = false;
    v.position = 0.0;
    ForgetBlock(v);
}

void Mixer::SetPosition(VoiceId id, double seconds) {
    Voice& v = At(id);
    double frames = v.clip ? seconds * v.clip->frequency() : 0.0;
    if (!(frames > 0.0)) frames = 0.0;  // NaN too
    v.position = v.clip ? std::min(frames, static_cast<double>(v.clip->samples())) : 0.0;
    ForgetBlock(v);
    // A start from later on: the decoder goes there first.
    if (const ClipStream* stream = v.clip ? v.clip->stream() : nullptr) stream->Want(static_cast<std::int64_t>(v.position));
}

void Mixer::SetVolume(VoiceId id, float volume) {
    At(id).volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetLoop(VoiceId id, bool loop) { At(id).loop = loop; }

VoiceState Mixer::state(VoiceId id) const { return At(id).state; }

double Mixer::Position(VoiceId id) const {
    const Voice& v = At(id);
    return v.clip ? v.position / v.clip->frequency() : 0.0;
}

double Mixer::Position(VoiceId id, double heardFrames) const {
    const Voice& v = At(id);
    if (!v.clip) return 0.0;
    const double rate = v.clip->frequency();
    double frames = v.position;
    if (v.state == VoiceState::Playing && v.blockAdvance > 0.0) {
        const double heard = heardFrames * rate / frequency_;
        if (heard < v.blockAdvance) {
            frames = v.blockStart + heard;
            // Only a looping voice can be inside a block that crossed the clip's end: a voice
            // that is not looping stopped with that block.
            const double length = v.clip->samples();
            if (frames >= length && length > 0.0) frames = std::fmod(frames, length);
            // Before the block (a device whose output lags its mixing): the end of the clip for a
            // looping voice, else nothing heard yet.
            if (frames < 0.0) frames = v.loop && length > 0.0 ? std::fmod(frames, length) + length : 0.0;
        }
    }
    return frames / rate;
}

void Mixer::RecordStarts(std::size_t capacity) {
    starts_.clear();
    starts_.shrink_to_fit();
    starts_.reserve(capacity);
    startCapacity_ = capacity;
    droppedStarts_ = 0;
}

std::vector<VoiceStart> Mixer::TakeStarts() {
    std::vector<VoiceStart> fresh;
    fresh.reserve(startCapacity_);
    std::swap(fresh, starts_);
    return fresh;
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    if (out) std::fill_n(out, count, 0.0f);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.used || v.state != VoiceState::Playing || !v.clip) continue;
        if (v.startPending) {
            v.startPending = false;
            if (starts_.size() < startCapacity_)
                starts_.push_back({static_cast<VoiceId>(i), v.clip.get(), framesRendered_, v.position, v.volume});
            else if (startCapacity_ > 0)
                ++droppedStarts_;
        }
        // A streamed voice plays only what is decoded: where decoding is behind it holds, and the
        // silence after is not counted as music played. A device that only moves positions plays
        // nothing, so it waits for nothing.
        int playable = frames;
        if (const ClipStream* stream = v.clip->stream()) {
            stream->Want(static_cast<std::int64_t>(v.position));
            if (out) playable = Playable(v, *stream, frames);
        }
        if (out) Mix(v, out, playable);
        Advance(v, playable);
    }
    framesRendered_ += frames;
    if (out)
        for (std::size_t i = 0; i < count; ++i) out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::AwaitDecoded(int frames) const {
    for (const Voice& v : voices_) {
        if (!v.used || v.state != VoiceState::Playing || !v.clip) continue;
        const ClipStream* stream = v.clip->stream();
        if (!stream || stream->complete()) continue;
        const double step = static_cast<double>(v.clip->frequency()) / frequency_;
        const std::int64_t length = v.clip->samples();
        const auto first = static_cast<std::int64_t>(v.position);
        const std::int64_t last = static_cast<std::int64_t>(v.position + frames * step) + 2;  // the interpolation's next
        if (last > length && v.loop)
            stream->WaitFor(0, length);
        else
            stream->WaitFor(first, last - first);
    }
}

// Output frames from the voice's position whose clip frames (both ends of the interpolation) are
// decoded, up to `frames`.
int Mixer::Playable(const Voice& v, const ClipStream& stream, int frames) const {
    if (stream.complete()) return frames;
    const double step = static_cast<double>(v.clip->frequency()) / frequency_;
    const std::int64_t length = v.clip->samples();
    const double lengthFrames = static_cast<double>(length);
    const double last = v.position + static_cast<double>(frames - 1) * step;
    if (last < lengthFrames) {  // the usual case: one run of frames, a chunk or two
        const auto first = static_cast<std::int64_t>(v.position);
        const std::int64_t end = std::min(static_cast<std::int64_t>(last) + 2, length);
        if (stream.ReadyRun(first, end - first) == end - first) return frames;
    }
    for (int i = 0; i < frames; ++i) {
        double position = v.position + static_cast<double>(i) * step;
        if (position >= lengthFrames) {
            if (!v.loop) return frames;  // past the end: Advance stops the voice
            position = std::fmod(position, lengthFrames);
        }
        const auto i0 = static_cast<std::int64_t>(position);
        const std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
        if (!stream.Ready(i0) || !stream.Ready(i1)) return i;
    }
    return frames;
}

// Moves the voice on by `frames` output frames. The mixing loop finds the same end, so a device
// that only advances and one that mixes agree on every position.
void Mixer::Advance(Voice& v, int frames) const {
    const double advance = static_cast<double>(frames) * v.clip->frequency() / frequency_;
    const double length = v.clip->samples();
    double position = v.position + advance;
    v.blockStart = v.position;
    v.blockAdvance = advance;
    if (position >= length) {
        if (v.loop && length > 0.0) {
            position = std::fmod(position, length);
        } else {
            v.state = VoiceState::Stopped;
            position = 0.0;
            v.blockStart = 0.0;
            v.blockAdvance = 0.0;
        }
    }
    v.position = position;
}

namespace {

// Adds `frames` output frames of a clip's samples to `out`, reading them by linear interpolation
// at position + i * step. Channels: mono goes to every output channel; otherwise channel c goes
// to output c, extra clip channels are dropped, and a mono output gets the average of all clip
// channels. `gain` includes the samples' own scale (16-bit samples are scaled to [-1, 1]).
template <class Sample>
void MixSamples(const Sample* data, std::int64_t length, int in, double position0, double step, bool loop,
                float gain, float* out, int outChannels, int frames) {
    const float averageGain = gain / static_cast<float>(in);
    const int shared = std::min(in, outChannels);
    const auto lengthFrames = static_cast<double>(length);
    for (int i = 0; i < frames; ++i) {
        double position = position0 + static_cast<double>(i) * step;
        if (position >= lengthFrames) {
            if (!loop) break;
            position = std::fmod(position, lengthFrames);
        }
        const auto i0 = static_cast<std::int64_t>(position);
        const auto frac = static_cast<float>(position - static_cast<double>(i0));
        const std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
        const Sample* a = data + i0 * in;
        const Sample* b = data + i1 * in;
        float* o = out + static_cast<std::ptrdiff_t>(i) * outChannels;
        auto at = [frac](Sample x, Sample y) {
            const auto fx = static_cast<float>(x);
            return fx + (static_cast<float>(y) - fx) * frac;
        };
        if (in == 1) {
            const float s = at(a[0], b[0]) * gain;
            for (int c = 0; c < outChannels; ++c) o[c] += s;
        } else if (outChannels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < in; ++c) sum += at(a[c], b[c]);
            o[0] += sum * averageGain;
        } else {
            for (int c = 0; c < shared; ++c) o[c] += at(a[c], b[c]) * gain;
        }
    }
}

}  // namespace

// Adds the voice's next `frames` output frames to `out`. A clip at the output's rate reads its
// samples as they are (step 1); one at another rate falls back to linear interpolation, which
// leaves audible images: the factories resample clips to the output rate beforehand.
void Mixer::Mix(const Voice& v, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const std::int64_t length = clip.samples();
    if (length == 0 || v.volume <= 0.0f || frames <= 0) return;
    const double step = static_cast<double>(clip.frequency()) / frequency_;
    if (const ClipStream* stream = clip.stream())
        MixSamples(stream->samples(), length, clip.channels(), v.position, step, v.loop, v.volume * ClipStream::kScale,
                   out, channels_, frames);
    else
        MixSamples(clip.data().data(), length, clip.channels(), v.position, step, v.loop, v.volume, out, channels_,
                   frames);
}

}  // namespace engine
