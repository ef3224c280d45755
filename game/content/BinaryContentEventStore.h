#pragma once
// BinaryContentEventStore: every event of one binary content file in one array (track after
// track, each in file order), and the data its meta events keep (texts as well-formed UTF-8, the
// other kinds' bytes as read) in one byte buffer beside it. Works out an event's parameter slots
// from the event and its data, so an event needs no heap object of its own.
// Does not: read files (BinaryContentTrackReader fills it) or order events across tracks.

#include "game/content/BinaryContentEvent.h"
#include "game/content/LargeBlockAllocator.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Veltrano {

class BinaryContentEventStore {
public:
    /// All events of the file; BinaryContentEvents views hold indices into it.
    std::vector<BinaryContentEvent, LargeBlockAllocator<BinaryContentEvent>> events;

    /// Keeps `data` as the data of the event at `eventIndex`; an event's data is added once, and
    /// events are given their data in index order.
    void AddData(std::size_t eventIndex, std::span<const std::uint8_t> data);
    /// The data kept for `event` (one of `events`), empty when it has none.
    std::span<const std::uint8_t> DataOf(const BinaryContentEvent& event) const;
    /// The five parameter slots of `event` (one of `events`), see BinaryContentEvent.
    BinaryContentEvent::ParameterSlots Parameters(const BinaryContentEvent& event) const;

private:
    struct DataRef {
        std::size_t event;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<std::uint8_t> data_;
    std::vector<DataRef> refs_;  // by event index
};

}  // namespace Veltrano
