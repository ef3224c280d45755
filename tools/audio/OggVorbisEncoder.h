#pragma once
// OggVorbisEncoder: stereo float samples in, an Ogg Vorbis stream out through libvorbisenc's
// variable-bit-rate mode. The bytes go to a sink as each Ogg page is made. The same samples, rate,
// quality and serial number give the same bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace rr::tool {

class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OggVorbisEncoder {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    /// `quality` from -0.1 (smallest) to 1.0 (best); 0.5 is about 160 kbit/s at 44100 Hz.
    /// `title` goes into the stream's comments. Throws EncodeError for a rate or quality the
    /// encoder refuses.
    OggVorbisEncoder(int sampleRate, float quality, std::uint32_t serial, const std::string& title, Sink sink);
    ~OggVorbisEncoder();
    OggVorbisEncoder(const OggVorbisEncoder&) = delete;
    OggVorbisEncoder& operator=(const OggVorbisEncoder&) = delete;

    void Write(std::span<const float> left, std::span<const float> right);
    /// Ends the stream; nothing may be written after it.
    void Finish();

private:
    struct State;
    void Drain(bool flush);

    std::unique_ptr<State> state_;
    Sink sink_;
    bool finished_ = false;
};

}  // namespace rr::tool
