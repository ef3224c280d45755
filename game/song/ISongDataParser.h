#pragma once
// Something that would turn a built track back into notes. Declared for tools; the game has none.

#include "game/song/NoteList.h"

#include <span>

namespace rr {

class IMapPlatform;

class ISongDataParser {
public:
    virtual ~ISongDataParser() = default;
    virtual NoteList ParseMap(std::span<IMapPlatform* const> mapPlatforms) = 0;
};

}  // namespace rr
