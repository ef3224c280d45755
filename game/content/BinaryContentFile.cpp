#include "game/content/BinaryContentFile.h"

#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentTrackReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace Veltrano {
namespace {

constexpr std::size_t kHeaderSize = 14;  // "MThd", length, format, track count, division

std::uint32_t Big32(std::span<const std::uint8_t> d, std::size_t i) {
    return (std::uint32_t{d[i]} << 24) | (std::uint32_t{d[i + 1]} << 16) | (std::uint32_t{d[i + 2]} << 8) | d[i + 3];
}

std::uint16_t Big16(std::span<const std::uint8_t> d, std::size_t i) {
    return static_cast<std::uint16_t>((d[i] << 8) | d[i + 1]);
}

bool HasId(std::span<const std::uint8_t> d, std::size_t i, const char* id) {
    return d.size() - i >= 4 && std::memcmp(d.data() + i, id, 4) == 0;
}

void AddDistinct(std::vector<std::uint8_t>& into, const std::vector<std::uint8_t>& values) {
    for (std::uint8_t v : values)
        if (std::find(into.begin(), into.end(), v) == into.end()) into.push_back(v);
}

}  // namespace

BinaryContentFile::BinaryContentFile(std::span<const std::uint8_t> byteArray) {
    try {
        loadStream(byteArray);
    } catch (const MidiFormatError& e) {
        throw BinaryContentError(e.what());
    }
}

void BinaryContentFile::loadStream(std::span<const std::uint8_t> data) {
    if (!HasId(data, 0, "MThd")) throw MidiFormatError("Not a valid midi file!");
    if (data.size() < kHeaderSize)
        throw MidiFormatError(fmt::format("Header chunk is truncated ({} bytes, {} needed)", data.size(), kHeaderSize));

    const std::uint32_t headerLength = Big32(data, 4);
    mheader.setMidiFormat(static_cast<std::int16_t>(Big16(data, 8)));
    const auto trackCount = static_cast<std::int16_t>(Big16(data, 10));
    const std::uint16_t division = Big16(data, 12);
    mheader.deltaTicksPerQuarterNote = division & 0x7FFF;
    mheader.TimeFormat = (division & 0x8000) ? MidiTimeFormat::FamesPerSecond : MidiTimeFormat::TicksPerBeat;
    // No tick length can be derived from a zero division; every time in the file would be meaningless.
    if ((division & 0x8000) ? (division & 0xFF) == 0 : division == 0)
        throw MidiFormatError(fmt::format("Invalid time division 0x{:04X}: zero ticks", division));
    if (trackCount < 0)
        throw MidiFormatError(fmt::format("Track count of {} is too large (at most 32767)",
                                          static_cast<std::uint16_t>(trackCount)));

    // A longer header carries fields added after our six bytes; they are skipped, as the format asks.
    std::size_t pos = kHeaderSize;
    if (headerLength > 6) {
        if (headerLength - 6 > data.size() - pos)
            throw MidiFormatError(fmt::format("Header chunk of {} bytes runs past the end of the file", headerLength));
        pos += headerLength - 6;
    }

    // A track takes at least its 8-byte chunk header, so a count the file has no room for reserves nothing.
    constexpr std::size_t kTrackHeaderSize = 8;
    tracks.reserve(std::min(static_cast<std::size_t>(trackCount), (data.size() - pos) / kTrackHeaderSize));
    // Every event takes at least two bytes (a delta and a data byte in running status), so this
    // reservation never moves the events; pages beyond what is read are never touched.
    store_->events.reserve(std::min(kMaxEvents, (data.size() - pos) / 2 + 1));
    for (int i = 0; i < trackCount; ++i) {
        if (data.size() - pos < 4)
            throw MidiFormatError(
                fmt::format("Track {} is missing: the file ends after {} of {} tracks", i, i, trackCount));
        if (!HasId(data, pos, "MTrk")) throw MidiFormatError("Invalid track!");
        if (data.size() - pos < 8) throw MidiFormatError(fmt::format("Track {} chunk header is truncated", i));
        const std::uint32_t length = Big32(data, pos + 4);
        pos += 8;
        if (length > data.size() - pos)
            throw MidiFormatError(fmt::format("Track {} runs past the end of the file ({} bytes declared, {} left)", i,
                                              length, data.size() - pos));
        tracks.push_back(
            BinaryContentTrackReader::Read(data.subspan(pos, length), i, kMaxEvents - store_->events.size(), store_));
        pos += length;
    }
}

void BinaryContentFile::MicroSecondsPerQuarterNote(std::uint32_t value) {
    MPQN = value;
    BPM = value == 0 ? 0 : 60000000u / value;
}

BinaryContentTrack& BinaryContentFile::CombinedTrack() {
    if (!combinedTrack) CombineTracks();
    return *combinedTrack;
}

BinaryContentEvents BinaryContentFile::getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                              BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                              bool isRequireOriginal) const {
    std::vector<std::uint32_t> found;
    const auto collect = [&](const BinaryContentTrack& track) {
        const BinaryContentEvents& events = track.midiEvents;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const BinaryContentEvent& e = events[i];
            if (e.midiChannelEvent == eventChannelType && e.midiMetaEvent == eventMetaType)
                found.push_back(static_cast<std::uint32_t>(events.Index(i)));
        }
    };
    if (combinedTrack && !isRequireOriginal) {
        collect(*combinedTrack);
    } else {
        for (const BinaryContentTrack& track : tracks) collect(track);
    }
    return BinaryContentEvents(store_, std::move(found));
}

void BinaryContentFile::CombineTracks() {
    if (tracks.size() == 1) {
        combinedTrack = tracks.front();
        return;
    }
    BinaryContentTrack combined;
    if (!tracks.empty()) {
        combined.programs.clear();
        combined.drumPrograms.clear();
    }
    for (const BinaryContentTrack& track : tracks) {
        combined.notesPlayed += track.notesPlayed;
        AddDistinct(combined.programs, track.programs);
        AddDistinct(combined.drumPrograms, track.drumPrograms);
    }
    std::vector<std::uint32_t> order;
    order.reserve(store_->events.size());

    // Merge of the tracks by absolute tick (deltaTimeFromStart, which combining leaves alone, so a
    // second call sees the same times): the smallest (tick, track) comes next, and a track's own
    // events leave in file order. The track at the top of the heap gives all its events that come
    // before the next track's head in one run, without touching the heap.
    auto& events = store_->events;
    struct Head {
        std::uint64_t tick;
        std::size_t track;
        std::size_t next;  // store index of the head event
        std::size_t end;   // one past the track's last store index
        bool operator>(const Head& o) const { return tick != o.tick ? tick > o.tick : track > o.track; }
    };
    std::vector<Head> heads;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const BinaryContentEvents& own = tracks[t].midiEvents;
        if (own.empty()) continue;
        heads.push_back({own.front().deltaTimeFromStart, t, own.Index(0), own.Index(0) + own.size()});
    }
    std::ranges::make_heap(heads, std::greater<>{});

    std::uint64_t previous = 0;
    while (!heads.empty()) {
        std::ranges::pop_heap(heads, std::greater<>{});
        Head& head = heads.back();
        // This track leads while its events come before the next head: earlier, or at the same
        // tick from a lower track.
        const bool alone = heads.size() == 1;
        const Head* rival = alone ? nullptr : &heads.front();
        do {
            BinaryContentEvent& e = events[head.next];
            const std::uint64_t tick = e.deltaTimeFromStart;
            // The gap never exceeds the event's own delta time, so it fits.
            e.sampleTime = static_cast<std::uint32_t>(tick - previous);
            previous = tick;
            order.push_back(static_cast<std::uint32_t>(head.next));
            if (++head.next == head.end) break;
            head.tick = events[head.next].deltaTimeFromStart;
        } while (alone || !(head > *rival));
        if (head.next == head.end)
            heads.pop_back();
        else
            std::ranges::push_heap(heads, std::greater<>{});
    }
    combined.totalTime = previous;
    combined.midiEvents = BinaryContentEvents(store_, std::move(order));
    combinedTrack = std::move(combined);
}

std::uint32_t BinaryContentFile::ReadDeltaTime(std::span<const std::uint8_t> data, std::size_t currentIndex,
                                               int& numOfBytes) {
    std::uint32_t value = 0;
    switch (BinaryContentTrackReader::Decode(data, currentIndex, value, numOfBytes)) {
        case BinaryContentTrackReader::VarInt::Ok: return value;
        case BinaryContentTrackReader::VarInt::Invalid: throw MidiFormatError("Invalid Var Int");
        case BinaryContentTrackReader::VarInt::Truncated: break;
    }
    throw MidiFormatError("Variable-length quantity runs past the end of the data");
}

}  // namespace Veltrano
