// In-memory storage: typed dictionaries, and the scene dictionary emptied on every scene unload.

#include "game/data/MemoryStorage.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Tests the typed dictionary by itself first, then the service that holds a scene and a global
// dictionary while scenes change. The type of the default passed to Load selects the type asked
// for, and it must match the saved one exactly. Only the last test needs the engine, because a
// scene unload is what empties the scene dictionary.
TEST(MemoryDictionaryStorageTest, TypedValuesByCaseSensitiveKey) {
    MemoryDictionaryStorage storage;
    EXPECT_EQ(storage.Load("PlayerScoreSystem/kScoreKey", 7), 7);  // absent: the default
    storage.Save("PlayerScoreSystem/kScoreKey", 120);
    storage.Save("kReviveSeconds", 2.75);
    storage.Save("kReviveMethod", "gem");
    EXPECT_EQ(storage.Load("PlayerScoreSystem/kScoreKey", 0), 120);
    EXPECT_EQ(storage.Load("kReviveSeconds", 0.0), 2.75);
    EXPECT_EQ(storage.Load("kReviveMethod", ""), "gem");
    // The key differs from the saved one only in case, so it counts as absent.
    EXPECT_EQ(storage.Load("kREVIVEMethod", "none"), "none");

    storage.Save("PlayerScoreSystem/kScoreKey", 150);  // replaces
    EXPECT_EQ(storage.Load("PlayerScoreSystem/kScoreKey", 0), 150);
    // Remove reports whether the key was there, hence true and then false.
    EXPECT_TRUE(storage.Remove("PlayerScoreSystem/kScoreKey"));
    EXPECT_FALSE(storage.Remove("PlayerScoreSystem/kScoreKey"));
    storage.Clear();
    EXPECT_EQ(storage.Count(), 0u);
}

TEST(MemoryDictionaryStorageTest, LoadingAnotherTypeIsAnError) {
    MemoryDictionaryStorage storage;
    storage.Save("kReviveMethod", "ads");
    storage.Save("LastPlayedNoteIndex", 12);
    try {
        (void)storage.Load("kReviveMethod", 0);
        FAIL() << "no error";
    } catch (const MemoryStorageTypeError& e) {
        EXPECT_STREQ(e.what(), "MemoryStorage key \"kReviveMethod\" holds a string, not a 32-bit integer");
    }
    EXPECT_THROW((void)storage.Load("LastPlayedNoteIndex", 0.0), MemoryStorageTypeError);  // int is not double
    // The type is spelled out because a plain 0 would ask for an int. Even a widening from 32 to
    // 64 bits is refused.
    EXPECT_THROW((void)storage.Load<std::int64_t>("LastPlayedNoteIndex", 0), MemoryStorageTypeError);
    EXPECT_EQ(storage.Load("LastPlayedNoteIndex", 0), 12);  // the value is untouched
}

class MemoryStorageTest : public test::DataFixture {};

TEST_F(MemoryStorageTest, SceneUnloadEmptiesSceneValuesAndKeepsGlobalOnes) {
    MemoryStorage& memory = Service<MemoryStorage>();
    memory.scene.Save("LastPlayedNoteIndex", 40);
    memory.global.Save("kRestartCountKey", 2);
    // Leaves "Test" for "Other"; the scene values must be gone once the call returns.
    SwitchScene();
    EXPECT_FALSE(memory.scene.HasKey("LastPlayedNoteIndex"));
    EXPECT_EQ(memory.global.Load("kRestartCountKey", 0), 2);
    // A second round shows that the emptying happens again on a later unload and not just once.
    memory.scene.Save("LastPlayedNoteIndex", 3);
    SwitchScene("Test");
    EXPECT_EQ(memory.scene.Count(), 0u);
}

}  // namespace
}  // namespace rr
