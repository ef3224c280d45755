// The track of a 1,000-note song built incrementally as the music advances, with recycling, on the
// shipped templates (build/<preset>/assets): every frame the music moves on by a frame, the
// generator hears of every passed note and the runner "leaves" each platform whose last note has
// passed (its after-leave zone), so passed platforms go back to their pools one second later.
// Reports the time per platform built (goal: well under 50 microseconds) and the heap
// allocations per frame once the pools are warm (goal: none), counted from the tenth second of
// song on: over the steady state, until the last platform is built (allocs_per_steady_frame), and
// to the end of the song (allocs_per_warm_frame; the last platform makes its win and stop triggers).

#include "bench/AllocationCounter.h"
#include "bench/ShippedAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/OpUtils.h"
#include "game/devtools/TrackRig.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/song/NoteList.h"
#include "game/song/SongData.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

// 1,000 notes 0.3 to 0.7 s apart over every platform kind, a third of them in linked runs.
std::string ThousandNoteSong() {
    const std::array<const char*, 6> platforms = {"FlatPlatform",      "RoundedPlatform",    "MovingPlatform",
                                                  "SlopeLeftPlatform", "SlopeRightPlatform", "TwistedPlatform"};
    std::string text = "id\tname\ttime";
    float time = 1.0f;
    bool inRun = false;
    const char* platform = platforms[0];
    for (int i = 0; i < 1000; ++i) {
        if (!inRun) platform = platforms[static_cast<std::size_t>(i * 7 % 6)];
        const bool link = i % 3 == 1 && i + 1 < 1000;
        const char* note = i % 11 == 5 ? "MusicNoteWithWall" : "MusicNote";
        const float x = static_cast<float>(i % 5 - 2) * 0.75f;
        text += fmt::format(
            "\n{}\tn\t{}\t{}\t1\t-0.75\t0.75\t0\t0\tB\t{}\t{}\t0.5\t{}\t0.1\t0.05\t0.1\t1\tLanding\t1\tRunStart\t1\tRunLoop"
            "\t1\tRunEnd\t1\tJumpOff\t1\tAirBegin\t1\tAirLoop\t1\tDie",
            i, time, x, platform, link ? 1 : 0, note);
        inRun = link;
        time += link ? 0.3f : 0.3f + 0.4f * static_cast<float>(i % 4) / 3.0f;
    }
    return text;
}

void BM_TrackIncremental(benchmark::State& state) {
    const std::string song = ThousandNoteSong();
    engine::Log::SetConsoleEnabled(false);
    double buildSeconds = 0.0;
    double platformsBuilt = 0.0;
    double warmFrames = 0.0;
    double warmAllocations = 0.0;
    double steadyFrames = 0.0;
    double steadyAllocations = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config;
        config.streamingAssetsPath = rr::bench::ShippedAssets();
        engine::Engine engine(config);
        engine.scenes().Register("Track", [] {});
        engine.scenes().LoadScene("Track");
        rr::OpUtils::Seed(7);
        rr::TrackRig rig(engine);
        rr::MapGenerator& generator = rig.Build(song, rr::MapSetting{}, rig.LoadTheme("Meadow"), 1.0f);
        const rr::NoteList& notes = rig.song().notes;
        state.ResumeTiming();

        using Clock = std::chrono::steady_clock;
        auto t0 = Clock::now();
        generator.BuildInitialMap(0);
        buildSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        // Every note that does not link on ends a platform; the whole song gets built.
        for (const rr::NoteData& n : notes) platformsBuilt += n.linkWithTheNext ? 0.0 : 1.0;

        const float frame = static_cast<float>(engine.config().fixedFrameTime.value_or(1.0 / 60.0));
        const float end = notes.back().time + 2.0f;
        std::size_t passed = 0;  // notes the music has passed
        std::vector<rr::IMapPlatform*> leaving;
        leaving.reserve(64);
        for (float music = notes.front().time; music < end; music += frame) {
            const bool warm = music > 10.0f;
            const bool steady = warm && !generator.HasNoNoteRemainToBuild();
            const std::size_t before = rr::bench::Allocations();
            // The music clock announces every note it passed this frame.
            while (passed < notes.size() && notes[passed].time <= music) {
                ++passed;
                t0 = Clock::now();
                generator.OnMusicNoteIndexChanged(static_cast<std::int32_t>(passed), music);
                buildSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            }
            // The runner leaves every platform whose last note the music has passed.
            leaving.clear();
            for (engine::Transform* child : generator.transform().children()) {
                auto* p = child->gameObject().GetComponent<rr::IMapPlatform>();
                if (!p || !child->gameObject().activeSelf() || p->musicNotes.empty() || p->isLastPlatform) continue;
                const rr::NoteData* last = p->musicNotes.back()->noteData;
                if (last && last->time + 0.3f < music && rr::ZoneCollider(p->afterLeaveTrigger)->enabled()) leaving.push_back(p);
            }
            for (rr::IMapPlatform* p : leaving) {
                engine::BoxCollider& zone = *rr::ZoneCollider(p->afterLeaveTrigger);
                zone.setEnabled(false);  // the runner's sensor disables a volume it entered
                generator.OnPlayerEnterTrigger(rr::TriggerType::AfterLeavePlatformTrigger, zone);
            }
            engine.RunFrame();
            const auto made = static_cast<double>(rr::bench::Allocations() - before);
            if (warm) {
                warmFrames += 1.0;
                warmAllocations += made;
            }
            if (steady && !generator.HasNoNoteRemainToBuild()) {
                steadyFrames += 1.0;
                steadyAllocations += made;
            }
        }
        benchmark::DoNotOptimize(generator._currentNoteIndex);
    }
    state.counters["platforms_built"] = benchmark::Counter(platformsBuilt, benchmark::Counter::kAvgIterations);
    state.counters["us_per_platform"] = platformsBuilt > 0 ? buildSeconds * 1e6 / platformsBuilt : 0.0;
    state.counters["allocs_per_warm_frame"] = warmFrames > 0 ? warmAllocations / warmFrames : 0.0;
    state.counters["allocs_per_steady_frame"] = steadyFrames > 0 ? steadyAllocations / steadyFrames : 0.0;
    state.counters["warm_frames"] = benchmark::Counter(warmFrames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrackIncremental)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
