// Decoding a shipped song's Ogg Vorbis file whole, as a level does before it plays. Reports the
// seconds of audio decoded per second of work (real-time factor) and the file's size.

#include "bench/ShippedAssets.h"
#include "engine/audio/AudioClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first shipped song, by path order, so every run decodes the same file.
fs::path FirstSong() {
    std::vector<fs::path> songs;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(rr::bench::ShippedAssets(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with("Music.ogg")) songs.push_back(it->path());
    }
    std::sort(songs.begin(), songs.end());
    return songs.empty() ? fs::path() : songs.front();
}

void BM_DecodeSong(benchmark::State& state) {
    const fs::path path = FirstSong();
    if (path.empty()) {
        state.SkipWithError("no built song (*Music.ogg) under the assets folder; build rr_songs first");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double audioSeconds = 0.0;
    for (auto _ : state) {
        const auto clip = engine::AudioClip::Decode("song", file);
        audioSeconds = clip->lengthSeconds();
        benchmark::DoNotOptimize(clip->data().data());
    }
    state.SetLabel(path.filename().string());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["audio_s"] = audioSeconds;
    state.counters["realtime_x"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeSong)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
