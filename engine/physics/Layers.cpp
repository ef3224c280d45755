/*
 * Maps layer names to numbers and bit masks through one process-wide table, built on first use. An
 * empty string marks a free slot, which lookups and Add both rely on. Access is not locked.
 */
#include "engine/physics/Layers.h"

namespace engine {
namespace {

using Table = std::array<std::string, Layers::kCount>;

// Built-in layers first, then the game's own: the player, the decorations and one layer per kind of
// trigger volume, so that a volume's layer tells the runner's sensor what it touched.
Table MakeDefaultTable() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Player";
    t[9] = "Decorator";
    t[10] = "BeforeWallTrigger";
    t[11] = "BeforeEnterMusicNoteTrigger";
    t[12] = "MusicNoteTrigger";
    t[13] = "BeforeEnterPlatformTrigger";
    t[14] = "InPlatformTrigger";
    t[15] = "AfterLeavePlatformTrigger";
    t[16] = "DeathTrigger";
    t[17] = "WinTrigger";
    t[18] = "StopTrigger";
    t[19] = "BeginTrigger";
    return t;
}

Table& table() {
    static Table t = MakeDefaultTable();
    return t;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first free slot, 3 at the start.
    if (name.empty()) return -1;
    const Table& t = table();
    for (int i = 0; i < kCount; ++i)
        if (t[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return table()[static_cast<std::size_t>(layer)];
}

int Layers::Add(std::string_view name) {
    if (name.empty()) return -1;
    // Repeated calls with one name give the same layer and use up no slot.
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    Table& t = table();
    for (int i = 0; i < kCount; ++i) {
        std::string& slot = t[static_cast<std::size_t>(i)];
        // Fills gaps first: from the default table, new names get 3, 6, 7 and then 20 onwards.
        if (slot.empty()) {
            slot = name;
            return i;
        }
    }
    return -1;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace engine
