// rr-tool midi dump on a generated MIDI file of many small events (a note every 96 ticks, in
// running status, three bytes an event), up to two million events (a 6 MB file):
// - MidiDump: input bytes per second of the whole command in-process (read, parse, combine, print
//   to a stream that only counts), with the JSON bytes printed per input byte;
// - MidiDumpPeakMemory: the command run once in a child process, whose peak resident memory the
//   kernel reports; "peakMB" is the child's, "startMB" that of a child that does nothing. The JSON
//   is printed as it goes, so the growth stays near the read events' own size (24 bytes each) and
//   the file's, not the printed text's (about 370 bytes each, twice: the tracks and the combined
//   track).

#include "game/content/BinaryContentFile.h"
#include "tools/Tool.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bytes written, nothing kept.
class CountingBuffer : public std::streambuf {
public:
    std::uint64_t count = 0;

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) ++count;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<std::uint64_t>(n);
        return n;
    }
};

void Big(std::string& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// One track: a tempo, `events` note-ons and note-offs (velocity 0) in running status, the end.
std::string ManyEventsFile(std::size_t events) {
    std::string body("\x00\xFF\x51\x03\x07\xA1\x20\x00\x90\x48\x64", 11);
    body.reserve(events * 3 + 16);
    for (std::size_t i = 2; i + 1 < events; ++i) {
        body.push_back(static_cast<char>(i % 2 ? 0x00 : 0x60));
        body.push_back(static_cast<char>(0x48 + i / 2 % 5));
        body.push_back(static_cast<char>(i % 2 ? 0x64 : 0x00));
    }
    body.append("\x00\xFF\x2F\x00", 4);
    std::string file = "MThd";
    Big(file, 6, 4);
    Big(file, 0, 2);
    Big(file, 1, 2);
    Big(file, 480, 2);
    file += "MTrk";
    Big(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

// The generated file of that many events, written before the timing starts (in the temporary
// folder, under one name per size, so that repeated runs reuse it).
fs::path FileOf(std::size_t events) {
    const fs::path path = fs::temp_directory_path() / ("rr-bench-midi-dump-" + std::to_string(events) + ".mid");
    std::ofstream(path, std::ios::binary) << ManyEventsFile(events);
    return path;
}

int Dump(const fs::path& file, std::ostream& out) {
    std::ostringstream err;
    const std::string path = file.string();
    const char* argv[] = {"rr-tool", "midi", "dump", path.c_str()};
    return rr::tool::RunTool(4, argv, {out, err});
}

void BM_MidiDump(benchmark::State& state) {
    const fs::path file = FileOf(static_cast<std::size_t>(state.range(0)));
    std::uint64_t printed = 0;
    for (auto _ : state) {
        CountingBuffer counter;
        std::ostream out(&counter);
        if (Dump(file, out) != 0) state.SkipWithError("midi dump failed");
        printed = counter.count;
    }
    const auto size = static_cast<double>(fs::file_size(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    state.counters["jsonPerInputByte"] = static_cast<double>(printed) / size;
}

// The peak resident megabytes of a child process that runs `work` and exits with its status; -1
// when the child fails.
template <typename Work>
double ChildPeakMegabytes(Work work) {
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB on Linux
}

void BM_MidiDumpPeakMemory(benchmark::State& state) {
    const fs::path file = FileOf(static_cast<std::size_t>(state.range(0)));
    double peak = 0.0, start = 0.0;
    for (auto _ : state) {
        start = ChildPeakMegabytes([] { return 0; });
        peak = ChildPeakMegabytes([&file] {
            CountingBuffer counter;
            std::ostream out(&counter);
            return Dump(file, out);
        });
        if (start < 0.0 || peak < 0.0) state.SkipWithError("the child's midi dump failed");
    }
    const double inputMB = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    state.counters["inputMB"] = inputMB;
    state.counters["startMB"] = start;
    state.counters["peakMB"] = peak;
    state.counters["growthPerInputByte"] = (peak - start) / inputMB;
}

constexpr std::int64_t kMost = 2'000'000;
static_assert(kMost <= static_cast<std::int64_t>(Veltrano::BinaryContentFile::kMaxEvents));

}  // namespace

BENCHMARK(BM_MidiDump)->Arg(10'000)->Arg(100'000)->Arg(kMost)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MidiDumpPeakMemory)->Arg(100'000)->Arg(kMost)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
