/*
 * Builds a demo scene that plays itself and keeps score. A scripted driver picks the nearest tile
 * ahead and puts finger 0 on the matching screen point, the runner reads that touch and moves
 * sideways, and the track slides the tiles on each physics step. A tile hit by the runner's
 * trigger box is only marked; the mark is counted and cleared when the tile wraps to the far end,
 * so a pass scores at most once. The components write to one DemoStats owned by the caller,
 * through pointers set while the scene is built.
 */
#include "app/demo/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/OpUtils.h"

#include <memory>
#include <vector>

namespace rr::app {
namespace {

constexpr float kTrackSpeed = 10.0f;   // units per second toward the runner
constexpr float kTileSpacing = 6.0f;   // units between tile centres
constexpr float kLaneWidth = 6.0f;     // tiles sit within ±kLaneWidth/2 of the middle
constexpr int kTileCount = 8;

// The full screen width covers 1.5 lane widths, so a finger reaches past the outermost tiles. At
// width 1080, x = 900 gives (0.833 - 0.5) * 9 = 3, the lane's right edge. The width must not be
// zero.
float ScreenToLane(float screenX, int screenWidth) {
    return (screenX / static_cast<float>(screenWidth) - 0.5f) * kLaneWidth * 1.5f;
}

// Inverse of ScreenToLane: lane 3 at width 1080 gives 900 again. Change both together, or the
// autopilot's finger no longer lands the runner on the tile.
float LaneToScreen(float laneX, int screenWidth) {
    return (laneX / (kLaneWidth * 1.5f) + 0.5f) * static_cast<float>(screenWidth);
}

// One tile of the strip; remembers whether the runner met it on this pass.
class DemoTile final : public engine::Component {
    RR_COMPONENT(DemoTile)
public:
    bool touched = false;
};

// Slides the tiles toward the runner every physics step and sends each one that went behind back
// to the far end, at a new random sideways place.
class DemoTrack final : public engine::Component {
    RR_COMPONENT(DemoTrack)
public:
    std::vector<DemoTile*> tiles;
    DemoStats* stats = nullptr;

protected:
    void FixedUpdate() override {
        ++stats->physicsSteps;
        const float step = kTrackSpeed * engine::Time::deltaTime();
        for (DemoTile* tile : tiles) {
            glm::vec3 p = tile->transform().localPosition();
            p.z -= step;
            if (p.z < -kTileSpacing) {
                // Adding the strip's length, rather than setting a fixed place, keeps the
                // overshoot and so the even spacing: -6.1 becomes 41.9.
                p.z += kTileSpacing * kTileCount;
                p.x = (OpUtils::RandFloat() - 0.5f) * kLaneWidth;
                ++stats->tilesPassed;
                // Must read the mark before it is cleared for the next pass.
                stats->tilesMet += tile->touched ? 1 : 0;
                tile->touched = false;
            }
            tile->transform().setLocalPosition(p);
        }
    }
};

// The runner: follows finger 0 sideways and counts the tiles its trigger box meets.
class DemoRunner final : public engine::Component {
    RR_COMPONENT(DemoRunner)
public:
    DemoStats* stats = nullptr;

protected:
    void Start() override { StartCoroutine(Beat()); }

    void Update() override {
        ++stats->frames;
        const engine::Input& input = engine::Engine::current().input();
        // Without a finger the runner stays where it was last put.
        if (input.touchCount() == 0) return;
        const engine::Touch& touch = input.GetTouch(0);
        glm::vec3 p = transform().position();
        p.x = ScreenToLane(touch.position.x, input.screenWidth());
        transform().setPosition(p);
    }

    void OnTriggerEnter(engine::BoxCollider& other) override {
        if (auto* tile = other.gameObject().GetComponent<DemoTile>()) tile->touched = true;
    }

private:
    engine::Routine Beat() {
        engine::WaitForSeconds halfBeat{0.5f};
        for (;;) {
            // The wait comes first, so the first beat is counted after half a second, not at the
            // start.
            co_await halfBeat;
            ++stats->beats;
        }
    }
};

void BuildDemo(DemoStats& stats) {
    engine::GameObject& runner = engine::GameObject::Create("Runner");
    runner.setLayer(engine::Layers::NameToLayer("Player"));
    auto& body = runner.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& box = runner.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // Raised by half its height, so the box stands on the runner's origin.
    box.center = {0.0f, 1.0f, 0.0f};
    box.size = {0.6f, 2.0f, 1.0f};
    runner.AddComponent<DemoRunner>().stats = &stats;

    engine::GameObject& track = engine::GameObject::Create("Track");
    auto& mover = track.AddComponent<DemoTrack>();
    mover.stats = &stats;
    for (int i = 0; i < kTileCount; ++i) {
        engine::GameObject& tile = engine::GameObject::Create("Tile", &track.transform());
        tile.setLayer(engine::Layers::NameToLayer("InPlatformTrigger"));
        auto& zone = tile.AddComponent<engine::BoxCollider>();
        zone.isTrigger = true;
        zone.size = {1.5f, 0.4f, 1.0f};
        // Tiles start at 6, 12 and so on to 48. When the first reaches -6 the last is at 36, and
        // the wrap puts the first at 42, one spacing behind it.
        tile.transform().setLocalPosition({(OpUtils::RandFloat() - 0.5f) * kLaneWidth, 0.0f, kTileSpacing * (i + 1)});
        mover.tiles.push_back(&tile.AddComponent<DemoTile>());
    }

    // The autopilot: keeps finger 0 down and drags it to the nearest tile still ahead.
    auto* input = dynamic_cast<engine::ScriptedInput*>(engine::Engine::current().input().source());
    // With another input source no driver is set, and the runner follows whatever touches that
    // source gives.
    if (!input) return;
    // The list is copied, but its pointers are not owned: the tiles must exist whenever the driver
    // runs.
    input->SetDriver([tiles = mover.tiles](engine::ScriptedInput& in, std::uint64_t) {
        const engine::Transform* next = nullptr;
        for (const DemoTile* tile : tiles) {
            const engine::Transform& t = tile->transform();
            // The small negative limit holds the finger on a tile until it is just past the
            // runner. With tiles at -0.1 and 5.9 the first is still chosen; at -0.3 and 5.7, the
            // second.
            if (t.localPosition().z > -0.2f && (!next || t.localPosition().z < next->localPosition().z)) next = &t;
        }
        const float x = next ? next->localPosition().x : 0.0f;
        const int width = in.screenSize().x;
        // The height has no effect on the runner, which reads only the touch's x.
        in.TouchDown(0, {LaneToScreen(x, width), in.screenSize().y * 0.3f});
    });
}

}  // namespace

void RegisterDemoScene(DemoStats& stats) {
    engine::Engine::current().scenes().Register("EngineDemo", [&stats] { BuildDemo(stats); });
}

}  // namespace rr::app
