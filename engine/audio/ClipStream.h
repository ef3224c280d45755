#pragma once
// ClipStream: the samples of a clip decoded as it plays. A worker thread decodes the file (and
// resamples it, when its rate is not the output's) into 16-bit samples held for the clip's life,
// in chunks of kChunkFrames, starting at the place play wants and going on ahead of it; once
// everything after that place is in, it fills in what lies before. A chunk marked ready is never
// written again, so a restart, a revive or a seek never decodes twice.
// The mixer reads only chunks marked ready and never waits or locks: Ready and ReadyRun are a few
// atomic loads. WaitFor blocks (for a device whose clock may wait, and for readers off the audio
// thread). A file whose rate needs resampling is decoded in order from its start.
// Does not: own the clip's format (AudioClip does) or free samples once decoded.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ClipStream {
public:
    static constexpr std::int64_t kChunkFrames = 1 << 14;

    /// `encoded`: an Ogg Vorbis file already checked by ProbeVorbis, at `fileFrequency` with
    /// `fileFrames` frames; decoded to `frames` frames at `frequency`.
    ClipStream(std::string name, std::vector<std::uint8_t> encoded, int channels, int fileFrequency,
               std::int64_t fileFrames, int frequency, std::int64_t frames);
    /// Stops the worker (it finishes the chunk it is on).
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    /// Starts the worker, once; later calls return at once.
    void Start() const;
    /// Where play is, in output frames: the worker decodes from here next. Never blocks.
    void Want(std::int64_t frame) const noexcept { want_.store(frame, std::memory_order_relaxed); }
    /// True once frame `frame` may be read.
    bool Ready(std::int64_t frame) const noexcept {
        return ready_[static_cast<std::size_t>(frame / kChunkFrames)].load(std::memory_order_acquire) != 0;
    }
    /// How many of the `count` frames from `from` are ready, counting from `from` up to the first gap.
    std::int64_t ReadyRun(std::int64_t from, std::int64_t count) const noexcept;
    /// True once every frame is ready.
    bool complete() const noexcept { return complete_.load(std::memory_order_acquire); }
    /// Starts the worker if need be and blocks until the `count` frames from `from` are ready.
    void WaitFor(std::int64_t from, std::int64_t count) const;

    /// Interleaved samples; frame f, channel c at [f * channels + c]. Read only frames that are Ready.
    const std::int16_t* samples() const noexcept { return samples_.get(); }
    static constexpr float kScale = 1.0f / 32767.0f;

private:
    void Run() const;
    void DecodeSeeking() const;
    void DecodeResampling() const;
    // Writes `frames` float frames at `frame` as 16-bit and marks the chunks they complete ready.
    void Store(std::int64_t frame, const float* interleaved, std::int64_t frames) const;
    void MarkReady(std::int64_t chunk) const;
    void MarkRestSilent(std::int64_t fromFrame) const;
    std::int64_t NextChunk() const;

    std::string name_;
    std::vector<std::uint8_t> encoded_;
    int channels_;
    int fileFrequency_;
    std::int64_t fileFrames_;
    int frequency_;
    std::int64_t frames_;
    std::int64_t chunks_;
    std::unique_ptr<std::int16_t[]> samples_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> ready_;
    mutable std::atomic<std::int64_t> want_{0};
    mutable std::atomic<std::int64_t> readyCount_{0};
    mutable std::atomic<bool> complete_{false};
    mutable std::atomic<bool> stop_{false};
    mutable std::once_flag started_;
    mutable std::mutex waitMutex_;  // only waiters and the worker's notify take it, never the mixer
    mutable std::condition_variable readyChanged_;
    mutable std::thread worker_;
};

}  // namespace engine
