// The catcher behind the runner with real physics: it reports note volumes that enter it and
// decoration volumes that leave it, and nothing else.

#include "game/player/NoteCatcher.h"

#include "engine/physics/Rigidbody.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives one catcher through an enter step and a leave step and records what its two events hand
// over. The volumes differ in the name passed to MakeVolume, and each event must single out
// exactly one of them. Listeners store collider addresses, so the checks establish which volume
// was reported and not merely how many.
class NoteCatcherTest : public rr::test::RunnerFixture {};

TEST_F(NoteCatcherTest, ReportsNotesThatEnterAndDecorationsThatLeave) {
    engine::GameObject& object = engine::GameObject::Create("Catcher");
    object.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.center = {0, 1, 0};
    rr::NoteCatcher& catcher = object.AddComponent<rr::NoteCatcher>();
    std::vector<engine::BoxCollider*> notes, decorations;
    catcher.OnMusicNoteCatched.AddListener([&](engine::BoxCollider& c) { notes.push_back(&c); });
    catcher.OnDecoratorLeaveCatcher.AddListener([&](engine::BoxCollider& c) { decorations.push_back(&c); });

    engine::BoxCollider& note = MakeVolume("MusicNoteTrigger");
    engine::BoxCollider& tile = MakeVolume("Decorator");
    engine::BoxCollider& platform = MakeVolume("InPlatformTrigger");
    Frames(1);
    EXPECT_EQ(notes, std::vector<engine::BoxCollider*>{&note});
    EXPECT_TRUE(decorations.empty()) << "a decoration counts when it leaves";

    // All three leave in the same frame, so a catcher that mixed up its events would add the note
    // or the platform to the decorations.
    for (engine::BoxCollider* v : {&note, &tile, &platform}) Away(*v);
    Frames(1);
    EXPECT_EQ(notes.size(), 1u) << "a note leaving is no second report";
    EXPECT_EQ(decorations, std::vector<engine::BoxCollider*>{&tile});
}

}  // namespace
