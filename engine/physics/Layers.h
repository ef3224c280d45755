#pragma once
// Layers: the named physics layers (0 to 31). Trigger volumes carry their kind in their layer, so the
// table holds the names the game's sensor classifies by.

#include <array>
#include <cstdint>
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
    /// Names an unused layer; returns its number, or -1 when all 32 are taken.
    static int Add(std::string_view name);
    /// A mask with the bit of each named layer.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
