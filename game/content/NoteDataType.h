#pragma once
// How a content note is played. The generator makes only Single (a tap) and Multi (a held key).

#include <cstdint>

namespace Veltrano::Data {

enum class NoteDataType : std::int32_t {
    Single = 0,
    Multi = 1,
    Slash = 2,
    Shake = 3,
};

}  // namespace Veltrano::Data
