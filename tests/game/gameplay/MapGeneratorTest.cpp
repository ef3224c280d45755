// The track generator over small songs with the shipped templates: which notes share a platform,
// where platforms begin and end, the first and last platforms and their triggers, the zones and
// notes, building ahead of the music, recycling and the decoration strip.

#include "game/gameplay/MapGenerator.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/map/FlatMapPlatform.h"
#include "game/gameplay/map/IMapDecorator.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/song/NoteList.h"
#include "game/song/SongData.h"
#include "tests/game/gameplay/TrackTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using rr::IMapPlatform;
using rr::MapGenerator;
using rr::test::TestNote;

class MapGeneratorTest : public rr::test::TrackTest {
protected:
    // The platforms in use, in track order.
    std::vector<IMapPlatform*> Platforms(const MapGenerator& g) const {
        std::vector<IMapPlatform*> out;
        for (engine::Transform* child : g.transform().children())
            if (child->gameObject().activeSelf())
                if (auto* p = child->gameObject().GetComponent<IMapPlatform>()) out.push_back(p);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->spanBegin() < b->spanBegin(); });
        return out;
    }
    std::vector<rr::IMapDecorator*> Tiles(const MapGenerator& g) const {
        std::vector<rr::IMapDecorator*> out;
        for (engine::Transform* child : g.transform().children())
            if (child->gameObject().activeSelf())
                if (auto* d = child->gameObject().GetComponent<rr::IMapDecorator>()) out.push_back(d);
        return out;
    }
    // Depth of a live trigger object on `layer` under the generator; NaN when there is none.
    float TriggerDepth(const MapGenerator& g, const char* layer) const {
        const int number = engine::Layers::NameToLayer(layer);
        for (const auto& object : engine_.objects())
            if (!object->isTemplate() && object->alive() && object->layer() == number &&
                object->transform().IsChildOf(g.transform()))
                return g.transform().InverseTransformPoint(object->transform().position()).z;
        return std::numeric_limits<float>::quiet_NaN();
    }
    // A zone's depth range in the generator's space.
    static std::pair<float, float> Range(const MapGenerator& g, const engine::BoxCollider& box) {
        const engine::Obb w = box.worldBox();
        const float c = g.transform().InverseTransformPoint(w.center).z;
        return {c - w.AabbHalfExtents().z, c + w.AabbHalfExtents().z};
    }
    static int Index(const IMapPlatform& p) { return rr::SongData::Instance()->notes.IndexOf(p.firstNoteData); }
};

TEST_F(MapGeneratorTest, LinkedNotesShareAPlatformAndPlatformsSpanTheirTimesWithPadding) {
    struct Case {
        const char* name;
        std::vector<TestNote> middle;  // between a first note at 1 s and a last note at 40 s
        float begin;
        float length;
    };
    const Case cases[] = {
        {"single note at 12 s", {TestNote{12.0f}}, 118.0f, 4.0f},
        {"10.0 and 10.0 linked: short padding", {TestNote{10.0f, true}, TestNote{10.0f}}, 98.0f, 4.0f},
        {"10.0 and 10.5 linked: long padding", {TestNote{10.0f, true}, TestNote{10.5f}}, 99.9f, 5.2f},
    };
    for (const Case& c : cases) {
        std::vector<TestNote> notes = {TestNote{1.0f}};
        notes.insert(notes.end(), c.middle.begin(), c.middle.end());
        notes.push_back(TestNote{40.0f});
        MapGenerator& g = Build(notes);
        g.BuildInitialMap(0);
        g.PreloadPlatformIfNeeded(false, 15.0f);
        const auto platforms = Platforms(g);
        ASSERT_EQ(platforms.size(), 2u) << c.name;
        const IMapPlatform& p = *platforms[1];
        EXPECT_NEAR(p.spanBegin(), c.begin, 1e-3f) << c.name;
        EXPECT_NEAR(p.spanLength(), c.length, 1e-3f) << c.name;
        EXPECT_EQ(p.musicNotes.size(), c.middle.size()) << c.name;
        // A flat platform's root sits at its middle and its surface is stretched to the length.
        const auto& flat = dynamic_cast<const rr::FlatMapPlatform&>(p);
        EXPECT_NEAR(flat.transform().localPosition().z, c.begin + c.length / 2, 1e-3f) << c.name;
        EXPECT_NEAR(flat.thePlatform->localScale().z, c.length, 1e-4f) << c.name;
        EXPECT_THAT(p.gameObject().name(), ::testing::StartsWith("[1 - " + std::to_string(c.middle.size()) + "] | FlatPlatform"));
        engine::Destroy(g.gameObject());
        Frames(1);
    }
}

TEST_F(MapGeneratorTest, AChainRunsFromItsFirstLinkedNoteToTheFirstUnlinkedOne) {
    std::vector<TestNote> notes = At({1.0f, 2.0f, 2.5f, 3.0f, 5.0f});
    notes[1].link = notes[2].link = true;
    MapGenerator& g = Build(notes);
    g.BuildInitialMap(0);
    const auto platforms = Platforms(g);
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_EQ(Index(*platforms[0]), 0);
    EXPECT_EQ(platforms[0]->musicNotes.size(), 1u);
    EXPECT_EQ(Index(*platforms[1]), 1);
    EXPECT_EQ(platforms[1]->musicNotes.size(), 3u);
    EXPECT_EQ(platforms[1]->gameObject().name(), "[1 - 3] | FlatPlatform");
    EXPECT_EQ(platforms[0]->NextMapPlatform(), platforms[1]);
    EXPECT_EQ(platforms[1]->NextMapPlatform(), platforms[2]);
    // Notes stand at their own depths, named by their index, on the surface.
    for (std::size_t i = 0; i < 3; ++i) {
        const rr::MusicNote& n = *platforms[1]->musicNotes[i];
        EXPECT_EQ(n.gameObject().name(), std::to_string(i + 1));
        const glm::vec3 at = g.transform().InverseTransformPoint(n.transform().position());
        EXPECT_NEAR(at.z, notes[i + 1].time * 10.0f, 1e-3f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    }
}

TEST_F(MapGeneratorTest, TheFirstPlatformReachesBackUnderTheRunnerAndCarriesTheBeginTriggerAtItsFirstNote) {
    MapGenerator& g = Build(At({2.0f, 4.0f, 6.0f}));
    IMapPlatform* first = g.BuildInitialMap(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFirstPlatform);
    EXPECT_NEAR(first->spanBegin(), -12.0f, 1e-3f);
    EXPECT_NEAR(first->spanLength(), 34.0f, 1e-3f);
    EXPECT_FALSE(rr::ZoneCollider(first->beforeEnterTrigger)->enabled()) << "no approach zone under the runner";
    // Song time 0 would put the trigger 2 s before the first note while the music starts at the
    // first note: it stands at the first note instead.
    EXPECT_NEAR(TriggerDepth(g, "BeginTrigger"), 20.0f, 1e-3f);
    EXPECT_FALSE(Platforms(g)[1]->isFirstPlatform);
}

TEST_F(MapGeneratorTest, ALevelResumedAtALaterNoteStartsItsFirstPlatformThere) {
    std::vector<TestNote> notes;
    for (int i = 0; i < 50; ++i) notes.push_back(TestNote{2.0f * static_cast<float>(i)});
    MapGenerator& g = Build(notes);
    IMapPlatform* first = g.BuildInitialMap(40);
    EXPECT_EQ(Index(*first), 40);
    EXPECT_TRUE(first->isFirstPlatform);
    EXPECT_NEAR(TriggerDepth(g, "BeginTrigger"), 800.0f, 1e-3f);
    EXPECT_NEAR(first->spanBegin(), (80.0f - 0.2f - 3.0f) * 10.0f, 1e-3f);
    EXPECT_THROW(g.BuildInitialMap(50), std::out_of_range);
}

TEST_F(MapGeneratorTest, TheLastPlatformReachesOnForTheVictoryAndCarriesTheWinAndStopTriggers) {
    MapGenerator& g = Build(At({1.0f, 3.0f, 5.0f}), {}, 0.75f);
    g.BuildInitialMap(0);
    const auto platforms = Platforms(g);
    ASSERT_EQ(platforms.size(), 3u);
    const IMapPlatform& last = *platforms[2];
    EXPECT_TRUE(last.isLastPlatform);
    // No victory clips in the default setting: longer by (0 + 0 + 0.75 + 0.5) * 10.
    EXPECT_NEAR(last.spanLength(), 4.0f + 12.5f, 1e-3f);
    EXPECT_FALSE(rr::ZoneCollider(last.afterLeaveTrigger)->enabled()) << "the last platform is never recycled";
    EXPECT_NEAR(TriggerDepth(g, "WinTrigger"), 50.0f, 1e-3f);
    EXPECT_NEAR(TriggerDepth(g, "StopTrigger"), 57.5f, 1e-3f);
    EXPECT_EQ(g.BuildNextPlatform(), nullptr) << "no note remains";
}

TEST_F(MapGeneratorTest, ZonesEndAtTheFirstNoteAndBeginAtTheLastAndNoteZonesEndAtTheNote) {
    std::vector<TestNote> notes = At({1.0f, 5.0f, 5.5f, 9.0f});
    notes[1].link = true;
    notes[1].beforeLanding = 0.3f;
    MapGenerator& g = Build(notes);
    g.BuildInitialMap(0);
    const IMapPlatform& p = *Platforms(g)[1];
    // Long padding (0.01) and the start note's landing time (0.3): 3.1 units either side.
    const auto [enterFrom, enterTo] = Range(g, *rr::ZoneCollider(p.beforeEnterTrigger));
    EXPECT_NEAR(enterFrom, 50.0f - 3.1f, 1e-3f);
    EXPECT_NEAR(enterTo, 50.0f, 1e-3f);
    const auto [leaveFrom, leaveTo] = Range(g, *rr::ZoneCollider(p.afterLeaveTrigger));
    EXPECT_NEAR(leaveFrom, 55.0f, 1e-3f);
    EXPECT_NEAR(leaveTo, 55.0f + 3.1f, 1e-3f);
    const rr::MusicNote& n = *p.musicNotes[1];
    const auto [noteFrom, noteTo] = Range(g, *n.noteTrigger);
    const auto [beforeFrom, beforeTo] = Range(g, *n.beforeNoteTrigger);
    EXPECT_NEAR(beforeTo, noteFrom, 1e-3f);
    EXPECT_NEAR(beforeTo - beforeFrom, 0.1f * 10.0f, 1e-3f);
    EXPECT_NEAR((noteFrom + noteTo) / 2, 55.0f, 1e-3f);
}

TEST_F(MapGeneratorTest, BuildsWhatIsDueWithinSevenSecondsAndNoMore) {
    MapGenerator& g = Build(At({0.0f, 1.0f, 27.0f, 40.0f}));
    g.BuildInitialMap(0);
    EXPECT_EQ(g._currentNoteIndex, 2);
    EXPECT_EQ(g.PreloadPlatformIfNeeded(false, 20.0f), nullptr) << "27 - 20 is not under 7";
    IMapPlatform* built = g.PreloadPlatformIfNeeded(false, 20.1f);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Index(*built), 2);
    // The note-index event builds with the slide-in: 30 units further, eased back in 0.4 s.
    g.OnMusicNoteIndexChanged(3, 33.5f);
    IMapPlatform* last = Platforms(g).back();
    EXPECT_TRUE(last->isLastPlatform);
    const float placed = last->spanBegin() + last->spanLength() / 2;
    EXPECT_NEAR(last->transform().localPosition().z, placed + 30.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(last->transform().localPosition().z, placed, 1e-3f);
}

TEST_F(MapGeneratorTest, SetupPoolHidesThreeCopiesOfEveryPlatformTemplateFarAway) {
    std::vector<TestNote> notes = At({1.0f, 2.0f, 3.0f});
    notes[1].platform = "RoundedPlatform";
    MapGenerator& g = Build(notes);
    ASSERT_EQ(g.dictPlatformPool.size(), 2u);
    int platforms = 0;
    for (engine::Transform* child : g.transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf()) << "notes and triggers made in advance wait hidden too";
        if (!child->gameObject().GetComponent<IMapPlatform>()) continue;
        EXPECT_NEAR(child->position().z, -10000.0f, 1e-2f);
        ++platforms;
    }
    EXPECT_EQ(platforms, 6) << "fewer live at once than the buffer count: three each";
}

// A song with more platforms live at once than the buffer count gets that many copies before it
// plays, and building the whole track then makes none.
TEST_F(MapGeneratorTest, SetupPoolMakesAsManyCopiesAsTheSongHasLiveAtOnce) {
    MapGenerator& g = Build(At({1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f}));
    const auto countObjects = [this] {
        std::size_t n = 0;
        for (const auto& object : engine_.objects())
            if (object->alive() && !object->isTemplate()) ++n;
        return n;
    };
    int platforms = 0;
    for (engine::Transform* child : g.transform().children())
        if (child->gameObject().GetComponent<IMapPlatform>()) ++platforms;
    EXPECT_EQ(platforms, 14) << "every platform of this short song is live at once";
    g.BuildInitialMap(0);  // before play: it puts the begin trigger
    const std::size_t before = countObjects();
    g.PreloadPlatformIfNeeded(false, 100.0f);
    ASSERT_TRUE(g.HasNoNoteRemainToBuild());
    EXPECT_EQ(countObjects(), before) << "the whole track came from copies made in advance";
}

TEST_F(MapGeneratorTest, APassedPlatformGoesBackToItsPoolAfterTheDelayUntilTheLastIsBuilt) {
    MapGenerator& g = Build(At({1.0f, 3.0f, 5.0f, 30.0f}));
    g.BuildInitialMap(0);
    IMapPlatform* second = Platforms(g)[1];
    rr::MusicNote* note = second->musicNotes.front();
    engine::BoxCollider& leave = *rr::ZoneCollider(second->afterLeaveTrigger);
    g.OnPlayerEnterTrigger(rr::TriggerType::BeforeEnterPlatformTrigger, leave);
    g.OnPlayerEnterTrigger(rr::TriggerType::AfterLeavePlatformTrigger, leave);
    Frames(55);
    EXPECT_TRUE(second->gameObject().activeSelf()) << "still there before 1 s";
    Frames(10);
    EXPECT_FALSE(second->gameObject().activeSelf()) << "back in its pool";
    EXPECT_FALSE(note->gameObject().activeSelf());
    EXPECT_EQ(note->transform().parent(), &g.transform());

    // Once the last platform is built nothing is recycled any more.
    g.PreloadPlatformIfNeeded(false, 25.0f);
    ASSERT_TRUE(g.HasNoNoteRemainToBuild());
    IMapPlatform* third = Platforms(g)[1];
    g.OnPlayerEnterTrigger(rr::TriggerType::AfterLeavePlatformTrigger, *rr::ZoneCollider(third->afterLeaveTrigger));
    Frames(90);
    EXPECT_TRUE(third->gameObject().activeSelf());
}

TEST_F(MapGeneratorTest, ARecycledPlatformComesBackAsANewOne) {
    std::vector<TestNote> notes = At({1.0f, 3.0f, 5.0f, 7.0f, 9.0f, 30.0f});
    notes[2].note = "MusicNoteWithWall";
    MapGenerator& g = Build(notes);
    g.BuildInitialMap(0);
    // Platforms 1 to 4 are passed one by one; their copies come back for later notes.
    IMapPlatform* passed = Platforms(g)[1];
    rr::MusicNote* note = passed->musicNotes.front();
    note->visualNote->SetActive(false);  // caught
    note->noteTrigger->setEnabled(false);
    rr::ZoneCollider(passed->beforeEnterTrigger)->setEnabled(false);  // the sensor's doing
    g.OnPlayerEnterTrigger(rr::TriggerType::AfterLeavePlatformTrigger, *rr::ZoneCollider(passed->afterLeaveTrigger));
    Frames(70);
    ASSERT_FALSE(passed->gameObject().activeSelf());
    // The copies made in advance go first, then the one given back.
    while (!passed->gameObject().activeSelf() && g.BuildNextPlatform()) {
    }
    ASSERT_TRUE(passed->gameObject().activeSelf()) << "the copy given back is taken again";
    EXPECT_GT(Index(*passed), 1);
    EXPECT_TRUE(rr::ZoneCollider(passed->beforeEnterTrigger)->enabled());
    ASSERT_EQ(passed->musicNotes.size(), 1u);
    rr::MusicNote* again = passed->musicNotes.front();
    EXPECT_TRUE(again->visualNote->activeSelf());
    EXPECT_TRUE(again->noteTrigger->enabled());
}

TEST_F(MapGeneratorTest, TheFirstPlatformsCopyComesBackAsAnOrdinaryPlatform) {
    // Notes far apart: few platforms live at once, so the copy comes back before the last one.
    MapGenerator& g = Build(At({1.0f, 13.0f, 25.0f, 37.0f, 49.0f, 61.0f, 90.0f}));
    IMapPlatform* first = g.BuildInitialMap(0);
    g.OnPlayerEnterTrigger(rr::TriggerType::AfterLeavePlatformTrigger, *rr::ZoneCollider(first->afterLeaveTrigger));
    Frames(70);
    ASSERT_FALSE(first->gameObject().activeSelf());
    // The hidden copies go first, then the first platform's copy comes back.
    while (!first->gameObject().activeSelf() && g.BuildNextPlatform()) {
    }
    ASSERT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(first->isFirstPlatform);
    EXPECT_FALSE(first->isLastPlatform) << Index(*first);
    EXPECT_TRUE(rr::ZoneCollider(first->beforeEnterTrigger)->enabled()) << "its approach zone is back";
    int beginTriggers = 0;
    for (const auto& object : engine_.objects())
        if (object->alive() && !object->isTemplate() && object->layer() == engine::Layers::NameToLayer("BeginTrigger")) ++beginTriggers;
    EXPECT_EQ(beginTriggers, 1) << "no second begin trigger";
}

TEST_F(MapGeneratorTest, TheDecorationStripKeepsItsTilesEndToEnd) {
    MapGenerator& g = Build(At({2.0f, 4.0f, 40.0f}));
    g.BuildInitialMap(0);
    auto tiles = Tiles(g);
    ASSERT_EQ(tiles.size(), 4u);
    // Tiles line up from 45 units behind the start note, each as long as its ground.
    std::vector<std::pair<float, float>> spans;
    for (const rr::IMapDecorator* d : tiles) {
        const float centre = g.transform().InverseTransformPoint(d->transform().TransformPoint(d->GetCenter())).z;
        spans.emplace_back(centre - d->GetSize().z / 2, centre + d->GetSize().z / 2);
        EXPECT_NEAR(g.transform().InverseTransformPoint(d->transform().TransformPoint(d->GetCenter())).x, 0.0f, 1e-3f);
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_NEAR(spans.front().first, 20.0f - 45.0f, 1e-3f);
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_NEAR(spans[i].first, spans[i - 1].second, 1e-3f);
    EXPECT_NEAR(g._currentDecoratorZ, spans.back().second, 1e-3f);

    // A tile that leaves the catcher comes back at the far end after the delay.
    const float end = g._currentDecoratorZ;
    auto& ground = tiles[0]->gameObject();
    engine::BoxCollider& catcherContact = ground.AddComponent<engine::BoxCollider>();
    g.OnDecoratorLeaveCatcher(catcherContact);
    Frames(70);
    EXPECT_EQ(Tiles(g).size(), 4u);
    EXPECT_GT(g._currentDecoratorZ, end);
}

TEST_F(MapGeneratorTest, LoopModeWrapsTheCursorAndTheDecorationOnlyStripStartsBehindTheOrigin) {
    MapGenerator& g = Build(At({1.0f, 2.0f}));
    g.isLoop = true;
    g.BuildMapWithDecoratorOnly();
    EXPECT_EQ(Tiles(g).size(), 4u);
    EXPECT_TRUE(Platforms(g).empty());
    g._currentNoteIndex = 2;
    EXPECT_FALSE(g.HasNoNoteRemainToBuild());
    EXPECT_EQ(g._currentNoteIndex, 0);
}

TEST_F(MapGeneratorTest, ANoteNamingAMissingTemplateIsAnError) {
    std::vector<TestNote> notes = At({1.0f, 2.0f});
    notes[1].platform = "LavaPlatform";
    EXPECT_THROW(Build(notes), std::runtime_error);
}

}  // namespace
