// The libvorbis encoding loop: analysis buffer -> blocks -> packets -> Ogg pages. The structs of
// libvorbis and libogg are cleared in the reverse order of their set-up, whatever failed.

#include "tools/audio/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace rr::tool {

// The three flags record how far the encoder's constructor got. `state_` is already built when
// that constructor throws, so this destructor still runs and must clear only what was set up.
struct OggVorbisEncoder::State {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool hasDsp = false;
    bool hasBlock = false;
    bool hasStream = false;

    State() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~State() {
        // The block refers to the dsp state and the dsp state to `info`, so each is cleared before
        // what it points to.
        if (hasStream) ogg_stream_clear(&stream);
        if (hasBlock) vorbis_block_clear(&block);
        if (hasDsp) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

OggVorbisEncoder::OggVorbisEncoder(int sampleRate, float quality, std::uint32_t serial, const std::string& title,
                                   Sink sink)
    : state_(std::make_unique<State>()), sink_(std::move(sink)) {
    State& s = *state_;
    if (vorbis_encode_init_vbr(&s.info, 2, sampleRate, quality) != 0)
        throw EncodeError("the Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz at quality " +
                          std::to_string(quality));
    vorbis_comment_add_tag(&s.comment, "ENCODER", "rr-tool audio render");
    if (!title.empty()) vorbis_comment_add_tag(&s.comment, "TITLE", title.c_str());
    if (vorbis_analysis_init(&s.dsp, &s.info) != 0) throw EncodeError("the Vorbis encoder cannot start");
    s.hasDsp = true;
    vorbis_block_init(&s.dsp, &s.block);
    s.hasBlock = true;
    // The mask drops the top bit, so the serial number stays a non-negative int: 0x80000001
    // becomes 1.
    ogg_stream_init(&s.stream, static_cast<int>(serial & 0x7FFFFFFF));
    s.hasStream = true;

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&s.stream, &header);
    ogg_stream_packetin(&s.stream, &comments);
    ogg_stream_packetin(&s.stream, &codebooks);
    Drain(true);  // the headers end a page of their own, where Vorbis decoders look for them
}

OggVorbisEncoder::~OggVorbisEncoder() = default;

void OggVorbisEncoder::Write(std::span<const float> left, std::span<const float> right) {
    constexpr std::size_t kChunk = 4096;
    State& s = *state_;
    // Channels of unequal length are cut to the shorter one. With no frames the loop never runs,
    // which matters because submitting zero samples to libvorbis would end the stream.
    const std::size_t frames = std::min(left.size(), right.size());
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&s.dsp, static_cast<int>(n));
        std::copy_n(left.data() + at, n, buffer[0]);
        std::copy_n(right.data() + at, n, buffer[1]);
        vorbis_analysis_wrote(&s.dsp, static_cast<int>(n));
        Drain(false);
    }
}

void OggVorbisEncoder::Finish() {
    if (finished_) return;
    // Zero samples mark the end of the input. The drain that follows gets the last blocks out, and
    // `finished_` makes a second call do nothing.
    vorbis_analysis_wrote(&state_->dsp, 0);
    Drain(false);
    finished_ = true;
}

// With `flush` set, only packets already queued are forced into pages, and no audio is analysed.
// Otherwise each ready block becomes packets, and pages leave as they fill up.
void OggVorbisEncoder::Drain(bool flush) {
    State& s = *state_;
    ogg_page page;
    auto emit = [&] {
        // The page points into memory owned by the stream, so the sink must use or copy the bytes
        // before it returns.
        sink_({page.header, static_cast<std::size_t>(page.header_len)});
        sink_({page.body, static_cast<std::size_t>(page.body_len)});
    };
    if (flush) {
        while (ogg_stream_flush(&s.stream, &page) != 0) emit();
        return;
    }
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            ogg_stream_packetin(&s.stream, &packet);
            while (ogg_stream_pageout(&s.stream, &page) != 0) emit();
        }
    }
    // Only the packet after Finish carries the end mark. The last page is rarely full, so it has
    // to be flushed here or the song's end would stay in the stream.
    if (ogg_stream_eos(&s.stream)) {
        while (ogg_stream_flush(&s.stream, &page) != 0) emit();
    }
}

}  // namespace rr::tool
