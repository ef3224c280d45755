/*
 * Parses a MIDI file held in memory and copies what the tests need into records that own their
 * data, so nothing of libsmf outlives the call. Each track's events are walked once in order: meta
 * events give the name, channel events fill the programs, controllers and channels, and a note-on
 * waits under its channel and key until a note-off completes it. Bytes that cannot be loaded give
 * a record with loaded false and no tracks, so callers check that flag before indexing.
 */
#pragma once
// Reads a MIDI file with libsmf, a reader independent of our writer, into plain records the
// tests can check: tracks with their names, programs, channels and paired notes.

#include <smf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rr::arrange::test {

struct SmfNote {
    int channel = 0;
    int key = 0;
    int velocity = 0;
    // Pulses count from the start of the song, with SmfFile::ppqn of them to a quarter note.
    int startPulses = 0;
    int endPulses = 0;
    double start = 0.0;  ///< seconds, as libsmf computes them from the tempo map
    double end = 0.0;
};

struct SmfTrack {
    std::string name;
    std::vector<std::pair<int, int>> programs;  ///< (channel, program)
    std::map<std::pair<int, int>, int> controllers;  ///< (channel, controller) -> last value
    std::set<int> channels;                      ///< of every channel event
    std::vector<SmfNote> notes;                  ///< by start
    // Note-offs that found no waiting note-on. A note-on that never gets its off shows up neither
    // here nor in notes.
    int unpairedOffs = 0;
};

struct SmfFile {
    bool loaded = false;
    int format = -1;
    int ppqn = 0;
    int tempoCount = 0;
    int microsecondsPerQuarter = 0;
    int numerator = 0;
    int denominator = 0;
    std::vector<SmfTrack> tracks;
};

inline SmfFile ReadWithLibsmf(std::span<const std::uint8_t> bytes) {
    SmfFile file;
    // smf_delete frees the tracks and events too, so every libsmf pointer below is borrowed and
    // valid only until this function returns.
    std::unique_ptr<smf_t, decltype(&smf_delete)> smf(smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size())),
                                                     &smf_delete);
    if (!smf) return file;
    file.loaded = true;
    file.format = smf->format;
    file.ppqn = smf->ppqn;
    // Tempo entries are numbered from 0 and a null ends the loop. libsmf keeps the time signature
    // in the same entries, so the first one supplies both.
    while (smf_tempo_t* tempo = smf_get_tempo_by_number(smf.get(), file.tempoCount)) {
        if (file.tempoCount == 0) {
            file.microsecondsPerQuarter = tempo->microseconds_per_quarter_note;
            file.numerator = tempo->numerator;
            file.denominator = tempo->denominator;
        }
        ++file.tempoCount;
    }
    // Unlike tempos, libsmf numbers tracks from 1.
    for (int t = 1; t <= smf->number_of_tracks; ++t) {
        smf_track_t* track = smf_get_track_by_number(smf.get(), t);
        SmfTrack out;
        std::map<std::pair<int, int>, std::vector<SmfNote>> open;  // pending note-ons by (channel, key)
        while (smf_event_t* event = smf_track_get_next_event(track)) {
            const unsigned char* m = event->midi_buffer;
            if (smf_event_is_metadata(event)) {
                if (m[1] == 0x03) {
                    // libsmf allocates the text with malloc, so it is released with free and not
                    // delete.
                    std::unique_ptr<char, decltype(&free)> text(smf_event_extract_text(event), &free);
                    if (text) out.name = text.get();
                }
                continue;
            }
            const int kind = m[0] & 0xF0;
            const int channel = m[0] & 0x0F;
            out.channels.insert(channel);
            if (kind == 0xC0) out.programs.emplace_back(channel, m[1]);
            if (kind == 0xB0) out.controllers[{channel, m[1]}] = m[2];
            const bool on = kind == 0x90 && m[2] > 0;
            // A note-on of velocity 0 counts as a note-off, the form MidiTrack::NoteOff writes.
            const bool off = kind == 0x80 || (kind == 0x90 && m[2] == 0);
            if (on) open[{channel, m[1]}].push_back({channel, m[1], m[2], event->time_pulses, 0, event->time_seconds, 0.0});
            if (off) {
                auto& pending = open[{channel, m[1]}];
                if (pending.empty()) {
                    ++out.unpairedOffs;
                    continue;
                }
                // The oldest waiting note ends first. Note-ons of one key at 0 and 240 with offs
                // at 480 and 720 give 0 to 480 and 240 to 720.
                SmfNote note = pending.front();
                pending.erase(pending.begin());
                note.endPulses = event->time_pulses;
                note.end = event->time_seconds;
                out.notes.push_back(note);
            }
        }
        // Notes were added as they ended, so a long note sits behind shorter ones that began after
        // it. Sorting restores start order, and notes with equal starts stay in order of their
        // ends.
        std::stable_sort(out.notes.begin(), out.notes.end(),
                         [](const SmfNote& a, const SmfNote& b) { return a.startPulses < b.startPulses; });
        file.tracks.push_back(std::move(out));
    }
    return file;
}

}  // namespace rr::arrange::test
