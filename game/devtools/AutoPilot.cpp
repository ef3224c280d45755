#include "game/devtools/AutoPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/data/GameSetting.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerEntity.h"
#include "game/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {

namespace {

// Aim to be on a note's line this long before the runner meets it, so that the runner is well
// inside a platform's approach zone when it enters it.
constexpr float kArriveEarly = 0.25f;
// A note this far behind the runner's centre (world units) has been passed.
constexpr float kPassedDepth = 0.3f;
// How far beside a wall's centre the runner's centre passes: half the wall zone's width (0.3),
// half the runner's (0.3) and a margin.
constexpr float kWallClearance = 0.85f;

bool IsWallNote(const MusicNote& note) { return note.beforeWallTrigger != nullptr; }

}  // namespace

std::optional<AutoPilotMode> ParseAutoPilotMode(std::string_view name) {
    if (name == "perfect") return AutoPilotMode::Perfect;
    if (name == "idle") return AutoPilotMode::Idle;
    if (name == "sloppy") return AutoPilotMode::Sloppy;
    if (name == "keyboard") return AutoPilotMode::Keyboard;
    return std::nullopt;
}

const char* ToString(AutoPilotMode mode) {
    switch (mode) {
        case AutoPilotMode::Perfect: return "perfect";
        case AutoPilotMode::Idle: return "idle";
        case AutoPilotMode::Sloppy: return "sloppy";
        case AutoPilotMode::Keyboard: return "keyboard";
    }
    return "unknown";
}

// Room for the notes of every platform a level has out at once, so that looks in play do not grow it.
constexpr std::size_t kSeenNotesMadeInAdvance = 512;

AutoPilot::AutoPilot(AutoPilotSettings settings) : settings_(settings), random_(settings.seed) {
    seen_.reserve(kSeenNotesMadeInAdvance);
}

void AutoPilot::Poll(engine::RawInput& raw) {
    GameplayComposer* composer = scenes::CurrentComposer();
    if (!composer || !composer->composed()) return;  // nothing to play yet: the finger stays as it is
    if (composer != composer_.get()) {
        // A new level (the first, or one rebuilt by a revive): a fresh touch starts it.
        if (fingerDown_ && !liftedForRevive_) {
            Hold(raw, false);
            fingerDown_ = false;
            liftedForRevive_ = true;
            return;
        }
        composer_ = composer;
        liftedForRevive_ = false;
        seenValid_ = false;
        target_ = nullptr;
        aimedX_.reset();
        lineX_.reset();
        finger_ = {raw.screenSize.x * 0.5f, raw.screenSize.y * 0.3f};
        Hold(raw, true);
        fingerDown_ = true;
        ++touches_;
        return;
    }
    if (settings_.mode == AutoPilotMode::Idle) return;
    const auto state = composer->state();
    if (state != GameplayComposer::State::Play) return;
    Steer(*composer, raw);
}

void AutoPilot::Hold(engine::RawInput& raw, bool down) {
    if (settings_.mode != AutoPilotMode::Keyboard) {
        if (down)
            raw.fingers.assign(1, engine::RawInput::Finger{0, finger_, false});
        else
            raw.fingers.clear();
        return;
    }
    raw.keysHeld.set(static_cast<std::size_t>(engine::Key::Space), down);
    if (down) return;
    raw.keysHeld.reset(static_cast<std::size_t>(engine::Key::Left));
    raw.keysHeld.reset(static_cast<std::size_t>(engine::Key::Right));
}

void AutoPilot::SteerByKeys(float wantedX, float runnerX, float keySpeed, float dt, engine::RawInput& raw) {
    const auto left = static_cast<std::size_t>(engine::Key::Left);
    const auto right = static_cast<std::size_t>(engine::Key::Right);
    raw.keysHeld.reset(left);
    raw.keysHeld.reset(right);
    const float lag = wantedX - runnerX;
    if (std::abs(lag) <= 0.5f * keySpeed * dt) return;  // a frame's hold would overshoot more than it gains
    raw.keysHeld.set(lag > 0.0f ? right : left);
}

void AutoPilot::Steer(GameplayComposer& composer, engine::RawInput& raw) {
    PlayerEntity* runner = composer.existingPlayerEntity();
    const engine::Camera* camera = composer.mainCamera;
    const float dt = engine::Time::deltaTime();
    const bool keyboard = settings_.mode == AutoPilotMode::Keyboard;
    if (!runner || !camera || dt <= 0.0f || (!keyboard && raw.fingers.empty())) return;

    const float runnerX = runner->transform().position().x;
    float secondsToTarget = 0.0f;
    const std::optional<float> target = TargetX(composer, runnerX, secondsToTarget);
    if (!target) {
        if (keyboard) SteerByKeys(runnerX, runnerX, 0.0f, dt, raw);  // nothing ahead: let go
        return;
    }

    // The share of the remaining way to cover this frame so as to arrive kArriveEarly before the note.
    const float timeLeft = secondsToTarget - kArriveEarly;
    const float share = timeLeft <= dt ? 1.0f : dt / timeLeft;
    if (keyboard) {
        // The perfect line moves toward the target as the finger would; the keys follow it.
        const float lineX = lineX_.value_or(runnerX);
        lineX_ = lineX + (*target - lineX) * share;
        SteerByKeys(*lineX_, runnerX, runner->playerController()->keySpeed(), dt, raw);
        return;
    }
    const float move = (*target - runnerX) * share;

    // The controller moves the runner by swipeSensitive × finger world move × frame seconds × 100.
    const GameSetting* settings = GameSetting::Instance();
    const float sensitivity = settings ? settings->swipeSensitive : GameSetting{}.swipeSensitive;
    if (sensitivity == 0.0f) return;
    const float fingerWorldMove = move / (sensitivity * dt * 100.0f);

    // The controller measures a drag from the world point of its last moving sample, taken with the
    // camera where it was then (the camera follows the runner, so a finger held still drifts in the
    // world). Put the finger where, with the camera as it is now, it lies the wanted move beyond that
    // point: in the runner's depth plane the world x of a screen point is linear in its screen x.
    const float wantedWorldX = runner->playerController()->prevTouchWorldPos().x + fingerWorldMove;
    const float depth = std::abs(camera->transform().position().z - runner->transform().position().z);
    const float width = static_cast<float>(raw.screenSize.x);
    const float left = camera->ScreenToWorldPoint({0.0f, finger_.y, depth}).x;
    const float right = camera->ScreenToWorldPoint({width, finger_.y, depth}).x;
    const float unitsPerPixel = (right - left) / width;
    if (unitsPerPixel == 0.0f) return;
    finger_.x = (wantedWorldX - left) / unitsPerPixel;
    raw.fingers.front().position = finger_;
}

std::optional<float> AutoPilot::TargetX(GameplayComposer& composer, float runnerX, float& secondsToTarget) {
    const MapGenerator* generator = composer.mapGenerator;
    if (!generator || !generator->setting) return std::nullopt;
    const float lengthFactor = generator->setting->kLengthFactor;
    const float runnerZ = composer.existingPlayerEntity()->transform().position().z;

    // The nearest note ahead that is there to be caught, and the nearest wall ahead.
    const engine::Transform& track = generator->transform();
    const glm::mat4& trackWorld = track.localToWorldMatrix();
    const float trackZ = trackWorld[3].z;
    const bool useSeen = seenValid_ && seenTrack_ == &track && track.descendantChangeStamp() <= seenStamp_ &&
                         engine::Transform::HierarchyChangeCount() == seenHierarchy_ &&
                         glm::mat3(trackWorld) == seenTrackLinear_;
    if (!useSeen) seen_.clear();
    std::size_t cursor = 0;
    bool matched = useSeen;
    const MusicNote* next = nullptr;
    float nextZ = std::numeric_limits<float>::infinity();
    const MusicNote* wall = nullptr;
    float wallZ = std::numeric_limits<float>::infinity();
    for (const engine::Transform* child : track.children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        const auto* platform = object.GetComponent<IMapPlatform>();
        if (!platform) continue;
        for (const MusicNote* note : platform->musicNotes) {
            if (!note) continue;
            const bool isWall = IsWallNote(*note);
            if (matched && cursor < seen_.size() && seen_[cursor].note == note) {
                const SeenNote& seen = seen_[cursor++];
                if (seen.followsTrack) {
                    const float about = seen.relativeZ + trackZ - runnerZ;
                    const float off =
                        1e-4f * (1.0f + seen.magnitude + std::abs(trackZ) + std::abs(runnerZ) + std::abs(about));
                    if (about < -kPassedDepth - off) continue;            // surely passed
                    if (about - off > (isWall ? wallZ : nextZ)) continue;  // surely not the nearest
                }
            } else {
                matched = false;
            }
            const float worldZ = note->transform().position().z;
            if (!useSeen)
                seen_.push_back({note, worldZ - trackZ, std::abs(worldZ) + std::abs(trackZ),
                                 note->transform().IsChildOf(track)});
            const float z = worldZ - runnerZ;
            if (z < -kPassedDepth) continue;
            if (isWall) {
                if (z < wallZ) wall = note, wallZ = z;
            } else if (z < nextZ) {
                next = note, nextZ = z;
            }
        }
    }
    if (!useSeen) {
        seenValid_ = true;
        seenTrack_ = &track;
        seenStamp_ = engine::Transform::LatestChangeStamp();
        seenHierarchy_ = engine::Transform::HierarchyChangeCount();
        seenTrackLinear_ = glm::mat3(trackWorld);
    } else if (!matched || cursor != seen_.size()) {
        seenValid_ = false;  // the platforms or their notes changed: a full look next time
    }
    if (!next) return std::nullopt;
    secondsToTarget = std::max(0.0f, nextZ) / lengthFactor;
    float noteX = next->transform().position().x;
    if (wall && wallZ < nextZ) {
        // A wall comes first: pass it on the side the runner is on, far enough from it; the note
        // after it is the next target once the wall is behind.
        const float wallX = wall->transform().position().x;
        const float away = runnerX - wallX;
        if (std::abs(away) >= kWallClearance) {
            noteX = runnerX;
        } else {
            const float side = away != 0.0f ? (away > 0.0f ? 1.0f : -1.0f) : (noteX >= wallX ? 1.0f : -1.0f);
            noteX = wallX + side * kWallClearance;
        }
        secondsToTarget = std::max(0.0f, wallZ) / lengthFactor;
    }
    if (settings_.mode != AutoPilotMode::Sloppy) return noteX;

    // Sloppy: a new target is noticed late and missed by a little.
    const double now = engine::Time::time();
    if (next != target_) {
        target_ = next;
        targetSince_ = now;
        std::uniform_real_distribution<float> error(-settings_.sidewaysError, settings_.sidewaysError);
        targetError_ = error(random_);
        if (!aimedX_) aimedX_ = runnerX;
    }
    if (now - targetSince_ >= settings_.reactionDelay) aimedX_ = noteX + targetError_;
    return aimedX_;
}

}  // namespace rr
