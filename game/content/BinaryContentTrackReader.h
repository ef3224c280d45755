#pragma once
// Reads one track body of a binary content file into a BinaryContentTrack whose events it appends
// to the file's event store (BinaryContentFile's part of the work that runs per event). Every read is checked against the end of the body; a
// malformed body raises MidiFormatError naming the track and the byte.

#include "game/content/BinaryContentEventStore.h"
#include "game/content/BinaryContentTrack.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Veltrano {

class BinaryContentTrackReader {
public:
    enum class VarInt { Ok, Invalid, Truncated };

    /// Decodes the variable-length quantity at data[index]: Invalid when a fourth byte still has its
    /// high bit set, Truncated when `data` ends first.
    static VarInt Decode(std::span<const std::uint8_t> data, std::size_t index, std::uint32_t& value, int& numOfBytes) {
        value = 0;
        for (int n = 0; n < 4; ++n) {
            if (index + static_cast<std::size_t>(n) >= data.size()) return VarInt::Truncated;
            const std::uint8_t b = data[index + static_cast<std::size_t>(n)];
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80) == 0) {
                numOfBytes = n + 1;
                return VarInt::Ok;
            }
        }
        return VarInt::Invalid;
    }

    /// The track of `body`, its events appended to `store`; `trackIndex` (from 0) names it in error
    /// messages. A track of more than `maxEvents` events (what the file's limit leaves for it)
    /// raises MidiFormatError.
    static BinaryContentTrack Read(std::span<const std::uint8_t> body, int trackIndex, std::size_t maxEvents,
                                   const std::shared_ptr<BinaryContentEventStore>& store);
};

}  // namespace Veltrano
