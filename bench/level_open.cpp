// The song's share of opening a level: what the scene build waited for before the first frame.
// Before, the whole song was decoded when the level opened ("whole"); now the clip is checked,
// its decoder started, and the first 0.1 s decoded ("streamed"), the rest following on a worker.
// On the longest shipped song, and on a 20-minute song made here from it (its file chained ten
// times, each link with its own serial number), never committed.

#include "bench/ShippedAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes LongestShippedSong() {
    Bytes longest;
    for (const auto& entry :
         std::filesystem::directory_iterator(rr::bench::ShippedAssets() / "AssetBundle/Android/songs/songsettings"))
        if (entry.path().extension() == ".ogg" && entry.file_size() > longest.size()) {
            std::ifstream in(entry.path(), std::ios::binary);
            longest.assign(std::istreambuf_iterator<char>(in), {});
        }
    return longest;
}

std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

// `song` `times` over as one chained file: each copy's pages get serial number k and a new checksum.
Bytes Chained(const Bytes& song, int times) {
    Bytes out;
    for (int k = 0; k < times; ++k) {
        Bytes copy = song;
        for (std::size_t at = 0; at + 27 <= copy.size();) {
            const std::size_t segments = copy[at + 26];
            std::size_t length = 27 + segments;
            for (std::size_t s = 0; s < segments; ++s) length += copy[at + 27 + s];
            for (int b = 0; b < 4; ++b) copy[at + 14 + b] = static_cast<std::uint8_t>((k + 1) >> (8 * b));
            for (int b = 0; b < 4; ++b) copy[at + 22 + b] = 0;
            const std::uint32_t crc = OggCrc(copy.data() + at, length);
            for (int b = 0; b < 4; ++b) copy[at + 22 + b] = static_cast<std::uint8_t>(crc >> (8 * b));
            at += length;
        }
        out.insert(out.end(), copy.begin(), copy.end());
    }
    return out;
}

const Bytes& Song(int times) {
    static const Bytes shipped = LongestShippedSong();
    static const Bytes longer = Chained(shipped, 10);
    return times == 1 ? shipped : longer;
}

void Label(benchmark::State& state, const Bytes& file) {
    const auto clip = engine::AudioClip::DecodeOnDemand("song", file);
    state.SetLabel(std::to_string(static_cast<int>(clip->lengthSeconds())) + " s of music");
}

void BM_SongOpenedWhole(benchmark::State& state) {
    const Bytes& file = Song(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::Decode("song", file));
    Label(state, file);
}

void BM_SongOpenedStreamed(benchmark::State& state) {
    const Bytes& file = Song(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto clip = engine::AudioClip::DecodeOnDemand("song", file);
        clip->Prepare();
        clip->stream()->WaitFor(0, engine::kOutputFrequency / 10);
        state.PauseTiming();  // the worker stops with the clip: not part of opening
        clip.reset();
        state.ResumeTiming();
    }
    Label(state, file);
}

}  // namespace

BENCHMARK(BM_SongOpenedWhole)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SongOpenedStreamed)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
