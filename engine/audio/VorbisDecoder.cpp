// Ogg Vorbis through libvorbisfile, the reference decoder, reading the file from memory.
//
// The pages are checked first (OggPages.h): libogg passes over a page whose checksum fails and
// finds the next one, so a damaged file would play with a piece missing, and an error naming the
// page says more than the decoder's error codes.
//
// libvorbisfile's stream handle owns everything the decoder allocates; ov_clear frees it all, and
// a failed ov_open_callbacks frees what it made itself.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"
#include "engine/audio/OggPages.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine::audio_detail {
namespace {

// The file as libvorbisfile's read, seek and tell callbacks see it.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (file.bytes.size() - file.at) / size);
    if (items > 0) std::memcpy(out, file.bytes.data() + file.at, items * size);
    file.at += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(file.at);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    if (offset < -base || offset > size - base) return -1;
    file.at = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

const char* OpenErrorText(int error) {
    switch (error) {
        case OV_ENOTVORBIS: return "the file holds no Vorbis stream";
        case OV_EBADHEADER: return "a Vorbis header is invalid";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADLINK: return "a chained stream's link is broken";
        default: return "the decoder cannot read it";
    }
}

const char* ReadErrorText(long error) {
    switch (error) {
        case OV_HOLE: return "has a gap in its data";
        case OV_EBADLINK: return "has a broken link";
        default: return "cannot be decoded";
    }
}

}  // namespace

// An open stream and the memory it reads; address-stable, as libvorbisfile keeps a pointer to
// the MemoryFile.
struct VorbisStream {
    MemoryFile source;
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;
    int frequency = 0;
    std::size_t frames = 0;  // as the last page states; 0 when it does not

    VorbisStream() = default;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;
    ~VorbisStream() {
        if (open) ov_clear(&file);
    }
};

namespace {

// Checks every page, opens the stream and checks its format and stated length.
std::unique_ptr<VorbisStream> OpenVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes,
                                         bool checkPages = true) {
    auto fail = [&](const std::string& why) { return AudioError(ClipError(clipName, "Ogg Vorbis " + why)); };
    if (checkPages) CheckOggPages(clipName, bytes);
    auto stream = std::make_unique<VorbisStream>();
    stream->source.bytes = bytes;
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    const int opened = ov_open_callbacks(&stream->source, &stream->file, nullptr, 0, callbacks);
    if (opened != 0) throw fail(std::string("stream cannot be opened: ") + OpenErrorText(opened));
    stream->open = true;

    // A chained file's links play one after another into one clip, so they must share a format.
    const vorbis_info* first = ov_info(&stream->file, 0);
    if (!first || first->channels <= 0 || first->rate <= 0 || first->rate > INT_MAX)
        throw fail("stream has an impossible format");
    for (long link = 1; link < ov_streams(&stream->file); ++link) {
        const vorbis_info* info = ov_info(&stream->file, static_cast<int>(link));
        if (!info || info->channels != first->channels || info->rate != first->rate)
            throw fail("stream changes its channels or sample rate at chained link " + std::to_string(link));
    }
    // ov_open leaves a chained file at its first link's first audio page; when that page is also
    // the link's last, decoding from there skips the link (libvorbisfile 1.3.7). Starting from the
    // first byte reads every link.
    if (ov_streams(&stream->file) > 1 && ov_raw_seek(&stream->file, 0) != 0)
        throw fail("stream cannot be read from its start");
    stream->channels = first->channels;
    stream->frequency = static_cast<int>(first->rate);

    const ogg_int64_t stated = ov_pcm_total(&stream->file, -1);
    const auto channels = static_cast<std::size_t>(stream->channels);
    if (stated > 0 && static_cast<std::uint64_t>(stated) > kMaxDecodedSamples / channels)
        throw fail("stream is too long to load: it states " + std::to_string(stated) + " frames of " +
                   std::to_string(channels) + " channels, more than " + kMaxDecodedDescription);
    stream->frames = stated > 0 ? static_cast<std::size_t>(stated) : 0;
    return stream;
}

}  // namespace

VorbisReader::VorbisReader(std::string_view clipName, std::span<const std::uint8_t> bytes)
    : name_(clipName), stream_(OpenVorbis(clipName, bytes, false)) {}

VorbisReader::~VorbisReader() = default;

int VorbisReader::channels() const { return stream_->channels; }
int VorbisReader::frequency() const { return stream_->frequency; }

std::size_t VorbisReader::Read(float* out, std::size_t maxFrames) {
    const auto channels = static_cast<std::size_t>(stream_->channels);
    std::size_t done = 0;
    while (done < maxFrames) {
        float** planes = nullptr;
        int link = 0;
        const int want = static_cast<int>(std::min<std::size_t>(maxFrames - done, 4096));
        const long frames = ov_read_float(&stream_->file, &planes, want, &link);
        if (frames == 0) break;
        if (frames < 0) throw AudioError(ClipError(name_, std::string("Ogg Vorbis stream ") + ReadErrorText(frames)));
        for (std::size_t c = 0; c < channels; ++c) {
            const float* plane = planes[c];
            for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
                if (!std::isfinite(plane[f]))
                    throw AudioError(ClipError(name_, "Ogg Vorbis stream decodes to samples that are not numbers"));
                out[(done + f) * channels + c] = plane[f];
            }
        }
        done += static_cast<std::size_t>(frames);
    }
    return done;
}

void VorbisReader::Seek(std::size_t frame) {
    if (ov_pcm_seek(&stream_->file, static_cast<ogg_int64_t>(frame)) != 0)
        throw AudioError(ClipError(name_, "Ogg Vorbis stream cannot seek to frame " + std::to_string(frame)));
}

VorbisInfo ProbeVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    const auto stream = OpenVorbis(clipName, bytes);
    return VorbisInfo{stream->channels, stream->frequency, stream->frames};
}

DecodedPcm DecodeVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    const auto stream = OpenVorbis(clipName, bytes);
    DecodedPcm pcm;
    pcm.channels = stream->channels;
    pcm.frequency = stream->frequency;
    const auto channels = static_cast<std::size_t>(stream->channels);
    std::size_t done = 0;  // frames decoded and checked
    auto fail = [&](const std::string& why) {
        char when[48];
        std::snprintf(when, sizeof when, " after %.2f s", static_cast<double>(done) / pcm.frequency);
        return AudioError(ClipError(clipName, "Ogg Vorbis stream " + why + when));
    };
    // The stated length, already held to kMaxDecodedSamples, sizes the buffer once; a stream that
    // decodes to more grows it, up to the same bound.
    pcm.samples.reserve(stream->frames * channels);
    constexpr int kBlockFrames = 4096;
    for (;;) {
        float** planes = nullptr;
        int link = 0;
        const long frames = ov_read_float(&stream->file, &planes, kBlockFrames, &link);
        if (frames == 0) break;
        if (frames < 0) throw fail(ReadErrorText(frames));
        const std::size_t have = pcm.samples.size();
        const std::size_t count = static_cast<std::size_t>(frames) * channels;
        if (count > kMaxDecodedSamples - have)
            throw fail(std::string("is too long to load: it decodes to more than ") + kMaxDecodedDescription);
        pcm.samples.resize(have + count);
        float* out = pcm.samples.data() + have;
        for (std::size_t c = 0; c < channels; ++c) {
            const float* plane = planes[c];
            for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
                // A hostile setup header can scale the sound past what a float holds.
                if (!std::isfinite(plane[f])) throw fail("decodes to samples that are not numbers");
                out[f * channels + c] = plane[f];
            }
        }
        done += static_cast<std::size_t>(frames);
    }
    pcm.samples.shrink_to_fit();
    return pcm;
}

}  // namespace engine::audio_detail
