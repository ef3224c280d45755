// content_cold_read READER FILE: the first read of one MIDI file in this fresh process, for
// bench/content's cold-read rows. The file is read into memory first; only the reader's load is
// timed (its teardown is not), and the microseconds are printed on stdout with the event count.
// READER: "ours" (BinaryContentFile), "ours-combined" (read, then the combined track), "libsmf".

#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"

#include <smf.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: content_cold_read ours|ours-combined|libsmf FILE\n");
        return 2;
    }
    const std::string_view reader = argv[1];
    std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    if (bytes.empty() || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    std::size_t events = 0;
    Clock::duration took{};
    if (reader == "ours" || reader == "ours-combined") {
        try {
            const auto start = Clock::now();
            Veltrano::BinaryContentFile file(bytes);
            if (reader == "ours-combined") events = file.CombinedTrack().midiEvents.size();
            took = Clock::now() - start;
            if (events == 0)
                for (const auto& track : file.tracks) events += track.midiEvents.size();
        } catch (const Veltrano::BinaryContentError& e) {
            std::fprintf(stderr, "%s\n", e.fullMessage().c_str());
            return 1;
        }
    } else if (reader == "libsmf") {
        const auto start = Clock::now();
        smf_t* smf = smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
        took = Clock::now() - start;
        if (!smf) return 1;
        for (int t = 1; t <= smf->number_of_tracks; ++t) events += smf_get_track_by_number(smf, t)->number_of_events;
        // No smf_delete: the process ends here, and its teardown is not reading.
    } else {
        std::fprintf(stderr, "unknown reader %s\n", argv[1]);
        return 2;
    }
    std::printf("%.1f %zu\n", std::chrono::duration<double, std::micro>(took).count(), events);
    return 0;
}
