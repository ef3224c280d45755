#pragma once
// Layers: the named physics layers (0 to 31). Trigger volumes carry their kind in their layer, so the
// table holds the names the game's sensor classifies by.
//
// Named from the start: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI",
// 8 "Player", 9 "Decorator", and 10 to 19 the trigger layers "BeforeWallTrigger",
// "BeforeEnterMusicNoteTrigger", "MusicNoteTrigger", "BeforeEnterPlatformTrigger",
// "InPlatformTrigger", "AfterLeavePlatformTrigger", "DeathTrigger", "WinTrigger", "StopTrigger",
// "BeginTrigger". The other layers are free for Add.
// Does not: keep a table of which layers may touch which; every layer meets every other.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    /// The layer number for a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or an empty text for an unnamed layer.
    static std::string_view LayerToName(int layer);
    /// Names the lowest unused layer and returns its number; a name already in the table returns its
    /// layer. -1 for an empty name or when all 32 are taken.
    static int Add(std::string_view name);
    /// A mask with the bit of each named layer; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
