// Reading a song text of 10,000 notes, the size of a long song at a fast tempo. Reports the bytes
// read per second (goal: at least 100 MB/s) and the heap allocations per note.

#include "bench/AllocationCounter.h"
#include "game/song/TextSongDataReader.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

// Names as our songs use them: some short enough for the string's inline buffer, some longer.
std::string MakeSong(int noteCount) {
    std::string text = "id\tname\ttime\txPlatform\txSpeed\txMin\txMax\tyPlatform\tyChar\ttype\tplatform\tlink\t"
                       "twist\tnote\tbeforeNote\tbeforeWall\tbeforeLanding\tanimations...";
    const char* platforms[] = {"Platform_Short", "Platform_Long_Bouncing", "Slope"};
    for (int i = 0; i < noteCount; ++i) {
        const float time = 0.35f * static_cast<float>(i) + 3.0f;
        text += fmt::format(
            "\n{}\tn{}\t{:.3f}\t{:.2f}\t0\t-1.5\t1.5\t{:.2f}\t0.5\t{}\t{}\t{}\t0\tMusicNote\t0.15\t0.1\t0.25\t"
            "1\tLanding\t1\tRunStart\t1.2\tRunLoop\t1\tRunEnd\t1\tJumpOff_Forward\t1\tInTheAirBegin\t"
            "0.8\tInTheAirLoop\t1\tDie",
            i, i, time, (i % 7) * 0.5 - 1.5, (i % 3) * 0.25, "BLRT"[i % 4], platforms[i % 3], i % 5 == 0 ? 1 : 0);
    }
    return text;
}

void BM_ReadSongText(benchmark::State& state) {
    const int noteCount = static_cast<int>(state.range(0));
    const std::string text = MakeSong(noteCount);
    rr::TextSongDataReader reader;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = rr::bench::Allocations();
        rr::NoteList notes = reader.Read(text);
        allocations += rr::bench::Allocations() - before;
        benchmark::DoNotOptimize(notes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["allocs_per_note"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * static_cast<std::size_t>(noteCount));
    state.counters["text_KB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_ReadSongText)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
