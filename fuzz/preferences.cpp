// Any text given as the preference file either reads or raises PreferenceFormatError; what reads
// writes back to a text that reads to the same values (compared as text: NaN is not equal to itself).

#include "engine/prefs/PreferenceFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string once = engine::EncodePreferences(engine::DecodePreferences(text));
        const std::string twice = engine::EncodePreferences(engine::DecodePreferences(once));
        if (once != twice) std::abort();
    } catch (const engine::PreferenceFormatError&) {
    }
    return 0;
}
