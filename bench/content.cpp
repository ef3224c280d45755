// The content library's costs on songs shaped like real ones (a conductor track with tempo changes
// and markers, instrument tracks with names, programs, controllers, pitch bends, chords, lyrics,
// running status and note-offs as note-ons of velocity 0):
// - reading a MIDI file, warm (in this process, again and again): ours against libsmf's
//   smf_load_from_memory on the same bytes, timing the load only (smf_delete, quadratic in the
//   events, runs outside the timing); the ReadSpeedup rows time both in one loop and report
//   libsmf's time over ours (goal: at least 3);
// - the cold read: the first read in a fresh process (content_cold_read, run many times for each
//   reader in turn), min and median, on the same generated files;
// - size 3 is a file of two million events (about 6 MB) in 17 tracks, made here, never committed;
// - AES-256-CBC decryption in bytes per second, without the key derivation;
// - the key derivation (SHA-256 and PBKDF2, 1000 rounds) on its own;
// - the whole path of an encrypted content file to notes.

#include "game/content/BinaryContentFile.h"
#include "game/content/ContentNoteGenerator.h"
#include "game/content/CryptoHelper.h"
#include "game/content/GlobalKey.h"
#include "game/content/NoteGeneration.h"

#include <benchmark/benchmark.h>
#include <smf.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void VarLength(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value && n < 4);
    while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

void Big(Bytes& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One track's messages at absolute ticks, written with running status (status bytes only when
// they change; a meta event makes the next channel event repeat its status, as the format asks).
class TrackWriter {
public:
    void Channel(std::uint32_t tick, std::uint8_t status, std::uint8_t a, int b = -1) {
        Bytes message{status, a};
        if (b >= 0) message.push_back(static_cast<std::uint8_t>(b));
        events_.emplace_back(tick, std::move(message));
    }
    void Meta(std::uint32_t tick, std::uint8_t type, const Bytes& data) {
        Bytes message{0xFF, type};
        VarLength(message, static_cast<std::uint32_t>(data.size()));
        message.insert(message.end(), data.begin(), data.end());
        events_.emplace_back(tick, std::move(message));
    }
    void Text(std::uint32_t tick, std::uint8_t type, const std::string& text) {
        Meta(tick, type, Bytes(text.begin(), text.end()));
    }

    Bytes Chunk() {
        std::stable_sort(events_.begin(), events_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Bytes body;
        std::uint32_t now = 0;
        std::uint8_t running = 0;
        for (const auto& [tick, message] : events_) {
            VarLength(body, tick - now);
            now = tick;
            const bool channel = message[0] < 0xF0;
            const bool skipStatus = channel && message[0] == running;
            running = channel ? message[0] : 0;
            body.insert(body.end(), message.begin() + (skipStatus ? 1 : 0), message.end());
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        Bytes chunk{'M', 'T', 'r', 'k'};
        Big(chunk, static_cast<std::uint32_t>(body.size()), 4);
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

private:
    std::vector<std::pair<std::uint32_t, Bytes>> events_;
};

// A format-1 song at 480 ticks per quarter note with `instruments` tracks of `notesPerTrack` notes.
Bytes MakeSong(int instruments, int notesPerTrack) {
    std::mt19937 random(20240611u + static_cast<unsigned>(instruments));
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    std::vector<Bytes> chunks;
    std::uint32_t songEnd = 0;

    for (int t = 0; t < instruments; ++t) {
        TrackWriter track;
        const auto channel = static_cast<std::uint8_t>(t == instruments - 1 ? 9 : t % 9);
        track.Text(0, 0x03, "Instrument " + std::to_string(t));
        track.Channel(0, static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(pick(128)));
        track.Channel(0, static_cast<std::uint8_t>(0xB0 | channel), 7, 100);
        track.Channel(0, static_cast<std::uint8_t>(0xB0 | channel), 10, static_cast<int>(pick(128)));
        std::uint32_t tick = 0;
        int written = 0;
        while (written < notesPerTrack) {
            const int chord = 1 + static_cast<int>(pick(3));
            const std::uint32_t length = 60 + pick(900);
            const std::uint8_t root = static_cast<std::uint8_t>(48 + pick(60));
            for (int c = 0; c < chord && written < notesPerTrack; ++c, ++written) {
                const auto key = static_cast<std::uint8_t>(std::min(127, root + 4 * c));
                track.Channel(tick, static_cast<std::uint8_t>(0x90 | channel), key, static_cast<int>(40 + pick(80)));
                track.Channel(tick + length, static_cast<std::uint8_t>(0x90 | channel), key, 0);
            }
            if (t == 0) track.Text(tick, 0x05, "la");                          // the melody sings
            if (pick(16) == 0)                                                   // a short bend
                for (std::uint32_t s = 0; s < 4; ++s)
                    track.Channel(tick + s * 30, static_cast<std::uint8_t>(0xE0 | channel), 0,
                                  static_cast<int>(64 + s * 8));
            if (pick(32) == 0) track.Channel(tick, static_cast<std::uint8_t>(0xB0 | channel), 64, 127);
            songEnd = std::max(songEnd, tick + length);
            tick += 120 * (1 + pick(4));
        }
        chunks.push_back(track.Chunk());
    }

    TrackWriter conductor;
    conductor.Text(0, 0x03, "Conductor");
    conductor.Meta(0, 0x58, {4, 2, 24, 8});
    conductor.Meta(0, 0x59, {0, 0});
    for (std::uint32_t tick = 0, n = 0; tick < songEnd; tick += 480 * 32, ++n) {
        const std::uint32_t tempo = 400000 + 20000 * (n % 6);
        conductor.Meta(tick, 0x51, {static_cast<std::uint8_t>(tempo >> 16), static_cast<std::uint8_t>(tempo >> 8),
                                    static_cast<std::uint8_t>(tempo)});
        conductor.Text(tick, 0x06, "Part " + std::to_string(n));
    }

    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    Big(file, static_cast<std::uint32_t>(chunks.size() + 1), 2);
    Big(file, 480, 2);
    const Bytes conductorChunk = conductor.Chunk();
    file.insert(file.end(), conductorChunk.begin(), conductorChunk.end());
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// A format-1 file of `events` events in all: a conductor track with a tempo, and 16 instrument
// tracks of dense notes (note-ons and note-offs as velocity 0, three bytes each in running
// status, some at the same tick across tracks), the shape of a long dense arrangement.
Bytes ManyEventsSong(std::size_t events) {
    constexpr int kInstruments = 16;
    std::vector<Bytes> chunks;
    const std::size_t perTrack = events / kInstruments;
    for (int t = 0; t < kInstruments; ++t) {
        Bytes body{0x00, static_cast<std::uint8_t>(0x90 | (t % 16)), 60, 100};
        body.reserve(perTrack * 3 + 8);
        for (std::size_t i = 1; i + 1 < perTrack; ++i) {
            const bool on = i % 2 == 0;
            VarLength(body, on ? static_cast<std::uint32_t>(24 * (1 + (i + static_cast<std::size_t>(t)) % 3)) : 0);
            body.push_back(static_cast<std::uint8_t>(36 + (i * 7 + static_cast<std::size_t>(t)) % 60));
            body.push_back(on ? static_cast<std::uint8_t>(40 + i % 80) : 0);
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        Bytes chunk{'M', 'T', 'r', 'k'};
        Big(chunk, static_cast<std::uint32_t>(body.size()), 4);
        chunk.insert(chunk.end(), body.begin(), body.end());
        chunks.push_back(std::move(chunk));
    }
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    Big(file, kInstruments + 1, 2);
    Big(file, 480, 2);
    const Bytes conductor{'M', 'T', 'r', 'k', 0, 0, 0, 11, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    file.insert(file.end(), conductor.begin(), conductor.end());
    for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

constexpr std::size_t kManyEvents = 2'000'000;

// 0: 2,000 notes in 4 tracks; 1: 10,000 in 8; 2: 50,000 in 16; 3: two million events in 17.
const Bytes& Song(std::int64_t size) {
    static const std::vector<Bytes> songs = {MakeSong(4, 500), MakeSong(8, 1250), MakeSong(16, 3125),
                                             ManyEventsSong(kManyEvents)};
    return songs.at(static_cast<std::size_t>(size));
}

std::size_t EventCount(const Bytes& song) {
    const Veltrano::BinaryContentFile file(song);
    std::size_t events = 0;
    for (const auto& track : file.tracks) events += track.midiEvents.size();
    return events;
}

void Report(benchmark::State& state, const Bytes& song) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * song.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * EventCount(song)));
    state.counters["file_KB"] = static_cast<double>(song.size()) / 1024.0;
}

void BM_ReadOurs(benchmark::State& state) {
    const Bytes& song = Song(state.range(0));
    for (auto _ : state) {
        Veltrano::BinaryContentFile file(song);
        benchmark::DoNotOptimize(file.tracks.data());
    }
    Report(state, song);
}

void BM_ReadOursAndCombine(benchmark::State& state) {
    const Bytes& song = Song(state.range(0));
    for (auto _ : state) {
        Veltrano::BinaryContentFile file(song);
        benchmark::DoNotOptimize(&file.CombinedTrack().midiEvents.front());
    }
    Report(state, song);
}

using Clock = std::chrono::steady_clock;

// smf_load_from_memory alone: the reader's teardown is not reading.
void BM_ReadLibsmf(benchmark::State& state) {
    const Bytes& song = Song(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        smf_t* smf = smf_load_from_memory(song.data(), static_cast<int>(song.size()));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!smf) {
            state.SkipWithError("libsmf could not read the song");
            break;
        }
        smf_delete(smf);
    }
    Report(state, song);
}

// Both readers on the same bytes in one loop, so their ratio comes from one run; each reader's
// teardown is outside its time.
void BM_ReadSpeedup(benchmark::State& state) {
    const Bytes& song = Song(state.range(0));
    Clock::duration ours{}, libsmf{};
    for (auto _ : state) {
        {
            const auto start = Clock::now();
            Veltrano::BinaryContentFile file(song);
            ours += Clock::now() - start;
            benchmark::DoNotOptimize(file.tracks.data());
        }
        const auto start = Clock::now();
        smf_t* smf = smf_load_from_memory(song.data(), static_cast<int>(song.size()));
        libsmf += Clock::now() - start;
        benchmark::DoNotOptimize(smf);
        smf_delete(smf);
    }
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / state.iterations();
    state.counters["libsmf_us"] = std::chrono::duration<double, std::micro>(libsmf).count() / state.iterations();
    state.counters["libsmf_over_ours"] = std::chrono::duration<double>(libsmf) / std::chrono::duration<double>(ours);
}

BENCHMARK(BM_ReadOurs)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOursAndCombine)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLibsmf)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSpeedup)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
// libsmf's teardown of two million events takes some ten seconds (outside the timing, not outside
// the run): a few iterations only.
BENCHMARK(BM_ReadLibsmf)->Arg(3)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSpeedup)->Arg(3)->Iterations(3)->Unit(benchmark::kMicrosecond);

// The song written to a temporary file for the cold-read helper (one name per size and process).
std::string SongFile(std::int64_t size) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("rr-bench-content-" + std::to_string(size) + "-" + std::to_string(getpid()) + ".mid"))
                                 .string();
    const Bytes& song = Song(size);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(song.data()),
                                                static_cast<std::streamsize>(song.size()));
    return path;
}

// The helper beside this benchmark's own program.
std::string HelperPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content_cold_read").string();
}

// One fresh process of the helper: the microseconds it reports, or a negative number on failure.
double ColdReadOnce(const std::string& helper, const char* reader, const std::string& file) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {helper.c_str(), reader, file.c_str(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, helper.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::strtod(text.c_str(), nullptr);
}

// Cold reads of one song by every reader, the readers taking turns so that they share the
// machine's noise: min and median microseconds of each, and libsmf's over ours.
void BM_ColdRead(benchmark::State& state) {
    constexpr int kRuns = 15;
    const char* readers[] = {"ours", "ours-combined", "libsmf"};
    const std::string file = SongFile(state.range(0));
    const std::string helper = HelperPath();
    std::vector<double> times[3];
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run)
            for (std::size_t r = 0; r < 3; ++r) {
                const double us = ColdReadOnce(helper, readers[r], file);
                if (us < 0) {
                    state.SkipWithError("content_cold_read failed");
                    std::filesystem::remove(file);
                    return;
                }
                times[r].push_back(us);
            }
    }
    std::filesystem::remove(file);
    for (std::size_t r = 0; r < 3; ++r) {
        auto& t = times[r];
        std::ranges::sort(t);
        state.counters[std::string(readers[r]) + "_min_us"] = t.front();
        state.counters[std::string(readers[r]) + "_median_us"] = t[t.size() / 2];
    }
    state.counters["libsmf_over_ours_min"] = times[2].front() / times[0].front();
    state.counters["libsmf_over_ours_median"] = times[2][times[2].size() / 2] / times[0][times[0].size() / 2];
}
BENCHMARK(BM_ColdRead)->DenseRange(2, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

Veltrano::CryptoHelper::DerivedKey ContentKey() {
    return Veltrano::CryptoHelper::DeriveKey(
        Veltrano::CryptoHelper::PasswordBytes(Veltrano::GlobalKey::GetMidiKey()), Veltrano::GlobalKey::GetSalt());
}

void BM_AesDecrypt(benchmark::State& state) {
    Bytes plain(static_cast<std::size_t>(state.range(0)));
    std::mt19937 random(7);
    for (auto& b : plain) b = static_cast<std::uint8_t>(random());
    const auto key = ContentKey();
    const Bytes cipher = Veltrano::CryptoHelper::Encrypt(plain, key);
    for (auto _ : state) {
        Bytes decrypted = Veltrano::CryptoHelper::Decrypt(cipher, key);
        benchmark::DoNotOptimize(decrypted.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cipher.size()));
}
BENCHMARK(BM_AesDecrypt)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        auto key = ContentKey();
        benchmark::DoNotOptimize(key.key.data());
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

// An encrypted content file to the notes of one difficulty: derivation, decryption, reading,
// combining and generating.
void BM_LoadFileContent(benchmark::State& state) {
    const Bytes content = Veltrano::CryptoHelper::EnCryptContentFile(Song(state.range(0)));
    std::size_t notes = 0;
    for (auto _ : state) {
        Veltrano::NoteGeneration::LoadFileContent(
            content, Veltrano::Data::Difficulty::Easy,
            [&](const Veltrano::ContentNoteGenerator::NoteList& list) { notes = list.size(); }, {});
    }
    state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_LoadFileContent)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
