/*
 * Decodes an Ogg Vorbis file on a worker thread into one 16-bit buffer, published chunk by chunk.
 * Start launches Run once, and Run takes one of two decoding paths; both write through Store,
 * which calls MarkReady for each finished chunk. That flag is what lets readers touch the samples,
 * and it wakes threads blocked in WaitFor. Unless the stream is being destroyed, Run ends by
 * silencing what is still undecoded, so waiters are not left hanging.
 */
#include "engine/audio/ClipStream.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/Resampler.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// chunks_ rounds up: 40000 frames make 3 chunks of 16384, the last holding 7232. ready_ has one
// flag more than that, which keeps Ready(frames_) inside the array. Both arrays are sized from
// earlier members, so the declaration order in the class matters.
ClipStream::ClipStream(std::string name, std::vector<std::uint8_t> encoded, int channels, int fileFrequency,
                       std::int64_t fileFrames, int frequency, std::int64_t frames)
    : name_(std::move(name)),
      encoded_(std::move(encoded)),
      channels_(channels),
      fileFrequency_(fileFrequency),
      fileFrames_(fileFrames),
      frequency_(frequency),
      frames_(frames),
      chunks_((frames + kChunkFrames - 1) / kChunkFrames),
      // Left unwritten until decoded: the pages of a long song are touched only as it decodes.
      samples_(std::make_unique_for_overwrite<std::int16_t[]>(static_cast<std::size_t>(frames) *
                                                              static_cast<std::size_t>(channels))),
      ready_(std::make_unique<std::atomic<std::uint8_t>[]>(static_cast<std::size_t>(chunks_) + 1)) {
    // An empty clip is complete from the start, so no worker runs and NextChunk never sees a chunk
    // count of 0.
    if (chunks_ == 0) complete_.store(true);
}

ClipStream::~ClipStream() {
    stop_.store(true);
    // Destroying a thread that is still joinable would end the program, and the worker uses this
    // object's members until it returns.
    if (worker_.joinable()) worker_.join();
}

void ClipStream::Start() const {
    std::call_once(started_, [this] {
        if (!complete()) worker_ = std::thread([this] { Run(); });
    });
}

std::int64_t ClipStream::ReadyRun(std::int64_t from, std::int64_t count) const noexcept {
    if (from < 0 || count <= 0 || from >= frames_) return 0;
    const std::int64_t end = std::min(from + count, frames_);
    if (complete()) return end - from;
    // Steps from chunk start to chunk start, since one flag covers a whole chunk. For 2000 frames
    // from 16000 with only chunk 0 ready, it moves to 16384, stops there and returns 384. The last
    // step may pass the end, hence the min.
    std::int64_t at = from;
    while (at < end && Ready(at)) at = (at / kChunkFrames + 1) * kChunkFrames;
    return std::min(at, end) - from;
}

void ClipStream::WaitFor(std::int64_t from, std::int64_t count) const {
    // A range running past the end waits only for the frames that exist; one starting at or after
    // the end returns at once.
    if (ReadyRun(from, count) >= std::min(count, frames_ - from)) return;
    // Set before Start, so a newly launched worker already finds the wanted place.
    Want(from);
    Start();
    std::unique_lock lock(waitMutex_);
    readyChanged_.wait(lock, [&] { return ReadyRun(from, count) >= std::min(count, frames_ - from); });
}

void ClipStream::MarkReady(std::int64_t chunk) const {
    // The exchange lets a chunk count only once, or complete_ could be set too early. Its release
    // order pairs with the acquire in Ready: whoever sees the flag also sees the samples.
    if (ready_[static_cast<std::size_t>(chunk)].exchange(1, std::memory_order_release) != 0) return;
    const bool last = readyCount_.fetch_add(1) + 1 == chunks_;
    {
        // Taken even when this is not the last chunk: otherwise a waiter that has just found its
        // frames missing, but is not yet asleep, could miss the notify.
        const std::scoped_lock lock(waitMutex_);
        if (last) complete_.store(true, std::memory_order_release);
    }
    readyChanged_.notify_all();
}

void ClipStream::Store(std::int64_t frame, const float* interleaved, std::int64_t frames) const {
    // The resampler may give more frames than the clip holds; the excess is dropped here.
    frames = std::min(frames, frames_ - frame);
    if (frames <= 0) return;
    const auto channels = static_cast<std::size_t>(channels_);
    std::int16_t* out = samples_.get() + static_cast<std::size_t>(frame) * channels;
    const std::size_t count = static_cast<std::size_t>(frames) * channels;
    // Clamping comes first because a value beyond full scale would not fit in 16 bits. 1.0 becomes
    // 32767 and -1.0 becomes -32767, which kScale turns back.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
    // A chunk is ready once its last frame is written (chunks are written in order within).
    const std::int64_t end = frame + frames;
    // Storing 3000 frames at 15000 ends at 18000: chunk 0 (end 16384) is marked, chunk 1 (end
    // 32768) is not. This relies on the chunk's earlier frames having been stored already.
    for (std::int64_t chunk = frame / kChunkFrames; chunk < chunks_; ++chunk) {
        const std::int64_t chunkEnd = std::min((chunk + 1) * kChunkFrames, frames_);
        if (chunkEnd > end) break;
        MarkReady(chunk);
    }
}

void ClipStream::MarkRestSilent(std::int64_t fromFrame) const {
    for (std::int64_t chunk = std::max<std::int64_t>(fromFrame, 0) / kChunkFrames; chunk < chunks_; ++chunk) {
        // Ready chunks may be being read right now and must not be written again.
        if (Ready(chunk * kChunkFrames)) continue;
        const std::int64_t begin = std::max(chunk * kChunkFrames, fromFrame);
        const std::int64_t end = std::min((chunk + 1) * kChunkFrames, frames_);
        const auto channels = static_cast<std::size_t>(channels_);
        std::fill_n(samples_.get() + static_cast<std::size_t>(begin) * channels,
                    static_cast<std::size_t>(end - begin) * channels, std::int16_t{0});
        MarkReady(chunk);
    }
}

// The first chunk not yet decoded at or after the place play wants, else the first one before it.
std::int64_t ClipStream::NextChunk() const {
    // With 5 chunks and play at frame 40000 the search order is 2, 3, 4, 0, 1. A place past the
    // end counts as the last chunk.
    const std::int64_t want = std::clamp<std::int64_t>(want_.load(std::memory_order_relaxed) / kChunkFrames, 0,
                                                       chunks_ - 1);
    for (std::int64_t c = want; c < chunks_; ++c)
        if (!Ready(c * kChunkFrames)) return c;
    for (std::int64_t c = 0; c < want; ++c)
        if (!Ready(c * kChunkFrames)) return c;
    return -1;
}

void ClipStream::Run() const {
    try {
        // At equal rates output frame n is file frame n, so chunks can be decoded in any order.
        // Resampling needs its input in sequence, so that path ignores want_.
        if (fileFrequency_ == frequency_)
            DecodeSeeking();
        else
            DecodeResampling();
    } catch (const AudioError& e) {
        // An exception leaving the thread's function would end the program.
        Log::Error(std::string(e.what()) + "; the rest of it plays as silence");
    }
    // What the file did not hold (a stream shorter than it stated, a damaged page) is silence: the
    // headers promised this length and the mixer relies on it.
    if (!stop_.load()) MarkRestSilent(0);
}

void ClipStream::DecodeSeeking() const {
    audio_detail::VorbisReader reader(name_, encoded_);
    std::vector<float> block(static_cast<std::size_t>(kChunkFrames) * static_cast<std::size_t>(channels_));
    std::int64_t position = 0;  // the frame the reader reads next
    while (!stop_.load(std::memory_order_relaxed)) {
        // Asked again for each chunk, so a new Want takes effect after at most the chunk in
        // progress.
        const std::int64_t chunk = NextChunk();
        if (chunk < 0) return;
        const std::int64_t first = chunk * kChunkFrames;
        if (first != position) reader.Seek(static_cast<std::size_t>(first));
        const std::int64_t wanted = std::min(kChunkFrames, frames_ - first);
        const auto got = static_cast<std::int64_t>(reader.Read(block.data(), static_cast<std::size_t>(wanted)));
        // The gap is filled so that the chunk still becomes ready; otherwise NextChunk would
        // return it again and again.
        if (got < wanted) std::fill(block.begin() + got * channels_, block.begin() + wanted * channels_, 0.0f);
        Store(first, block.data(), wanted);
        // Uses got, not wanted: after a short read the next chunk's start no longer matches, which
        // forces a Seek.
        position = first + got;
    }
}

void ClipStream::DecodeResampling() const {
    audio_detail::VorbisReader reader(name_, encoded_);
    Resampler resampler(channels_, fileFrequency_, frequency_);
    const auto channels = static_cast<std::size_t>(channels_);
    std::vector<float> block(4096 * channels);
    std::vector<float> out;
    std::int64_t written = 0;  // output frames stored
    std::int64_t read = 0;
    auto store = [&] {
        const auto frames = static_cast<std::int64_t>(out.size() / channels);
        Store(written, out.data(), frames);
        // Advances by what the resampler gave out, which differs from the frames read because the
        // rates differ.
        written += frames;
        out.clear();
    };
    while (!stop_.load(std::memory_order_relaxed) && read < fileFrames_) {
        const std::size_t got = reader.Read(block.data(), 4096);
        if (got == 0) break;
        // Frames beyond the stated length are left out.
        const std::size_t take = std::min<std::size_t>(got, static_cast<std::size_t>(fileFrames_ - read));
        read += static_cast<std::int64_t>(take);
        resampler.Push({block.data(), take * channels}, out);
        store();
    }
    if (stop_.load()) return;
    // A stream shorter than it stated is made up to it with silence before the filter's tail.
    if (read < fileFrames_) {
        std::vector<float> silence(static_cast<std::size_t>(fileFrames_ - read) * channels, 0.0f);
        resampler.Push(silence, out);
    }
    resampler.Finish(out);
    store();
}

}  // namespace engine
