/*
 * Checks the table that ties layer names to numbers, in both directions, and the bit masks built
 * from it. Lookups that fail give -1 or an empty name instead of an error. The table is reached
 * through static calls, so a layer added by one test can still be there for another in the same
 * process.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Layers;

const std::vector<std::string> kGameLayers = {
    "Player",           "Decorator",         "BeforeWallTrigger",         "BeforeEnterMusicNoteTrigger",
    "MusicNoteTrigger", "BeforeEnterPlatformTrigger", "InPlatformTrigger", "AfterLeavePlatformTrigger",
    "DeathTrigger",     "WinTrigger",        "StopTrigger",               "BeginTrigger",
};

TEST(Layers, BuiltInAndGameLayersAreNamed) {
    const std::vector<std::pair<std::string, int>> builtIn = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    // Starts with the built-in numbers; inserting a game layer's number then fails if a built-in
    // or an earlier game layer already has it.
    std::set<int> used;
    for (const auto& [name, layer] : builtIn) {
        EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
        used.insert(layer);
    }
    for (const std::string& name : kGameLayers) {
        const int layer = Layers::NameToLayer(name);
        ASSERT_GE(layer, 0) << name;
        ASSERT_LT(layer, Layers::kCount) << name;
        EXPECT_TRUE(used.insert(layer).second) << name << " shares layer " << layer;
        EXPECT_EQ(Layers::LayerToName(layer), name);
    }
}

TEST(Layers, UnknownNamesAndLayersReadAsNothing) {
    // "player" and "UI " show that a name must match exactly, in case and in spaces.
    for (const char* name : {"", "Undefined", "player", "UI "}) EXPECT_EQ(Layers::NameToLayer(name), -1) << name;
    for (int layer : {-1, Layers::kCount, 1000}) EXPECT_EQ(Layers::LayerToName(layer), "") << layer;
}

TEST(Layers, MaskHasOneBitPerKnownName) {
    EXPECT_EQ(Layers::GetMask({}), 0u);
    EXPECT_EQ(Layers::GetMask({"Default"}), 1u);
    EXPECT_EQ(Layers::GetMask({"UI", "Water", "nonsense"}), (1u << 5) | (1u << 4));
    const int win = Layers::NameToLayer("WinTrigger");
    // A repeated name sets the same bit again; adding the bits up would instead give the next
    // layer's.
    EXPECT_EQ(Layers::GetMask({"WinTrigger", "WinTrigger"}), 1u << win);
}

TEST(Layers, AddNamesAFreeLayerOnce) {
    const int layer = Layers::Add("PhysicsTestLayer");
    ASSERT_GE(layer, 0);
    EXPECT_EQ(Layers::NameToLayer("PhysicsTestLayer"), layer);
    EXPECT_EQ(Layers::LayerToName(layer), "PhysicsTestLayer");
    // Adding a known name, built-in or new, returns the number it already has.
    EXPECT_EQ(Layers::Add("PhysicsTestLayer"), layer);
    EXPECT_EQ(Layers::Add("UI"), 5);
    EXPECT_EQ(Layers::Add(""), -1);
    for (const std::string& name : kGameLayers) EXPECT_NE(Layers::NameToLayer(name), layer);
}

}  // namespace
