/*
 * Checks the number before the cast, so no value without an enumerator is stored.
 */
#include "game/content/BinaryContentHeader.h"

namespace Veltrano {

void BinaryContentHeader::setMidiFormat(std::int32_t format) {
    if (format >= 0 && format <= 2) MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(format);
}

}  // namespace Veltrano
