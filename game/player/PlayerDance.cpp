/*
 * Turns the runner's contact with trigger volumes into movement, animation and particle effects. A
 * platform state steps from air to approach to platform and decides which contact shows the
 * landing; a smoothing timer set on approach is then run down by the stay calls, which draw the
 * runner onto the surface. On a platform each stay call snaps the runner again, unless a rise or
 * fall tween for a linked note is in progress. Animations go through one chain routine or a single
 * cross-fade, and effects come from pools and go back after a fixed delay.
 * PlayRunAnimOfTheFirstNote should come before the contacts, as it fills the pools and prepares
 * the clips.
 */
#include "game/player/PlayerDance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/core/OpUtils.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/gameplay/IParticleWrapper.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/ThemeSetting.h"
#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/AnimationExtensions.h"
#include "game/song/NoteData.h"
#include "game/song/SongData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace rr {
namespace {

// The limit handed to each pool, not the number of copies made: MakeParticlePools may fill a pool
// past it, and the extra copies are then parked.
constexpr std::int32_t kParticlePoolSize = 10;

IMapPlatform* PlatformOf(const engine::BoxCollider& volume) {
    return volume.gameObject().GetComponentInParent<IMapPlatform>();
}

const NoteData* NoteOf(const MusicNote* note) { return note ? note->noteData : nullptr; }

// The platform of a volume when it carries notes; a platform without notes is a broken track
// piece, reported rather than read past its end.
IMapPlatform* PlatformWithNotes(const engine::BoxCollider& volume) {
    IMapPlatform* platform = PlatformOf(volume);
    if (!platform) return nullptr;
    // Only the two ends are checked, because FirstNote and LastNote read nothing else. Notes
    // between them may still be null.
    if (platform->musicNotes.empty() || !NoteOf(platform->musicNotes.front()) || !NoteOf(platform->musicNotes.back())) {
        engine::Log::Error("PlayerDance: platform '" + platform->gameObject().name() + "' has no music notes");
        return nullptr;
    }
    return platform;
}

// Precondition for both: the platform has passed PlatformWithNotes. Neither looks for an empty
// list or a missing note before it dereferences.
const NoteData& FirstNote(const IMapPlatform& platform) { return *platform.musicNotes.front()->noteData; }
const NoteData& LastNote(const IMapPlatform& platform) { return *platform.musicNotes.back()->noteData; }

// A random version-4 GUID from the shared generator, as bytes (compared byte by byte).
std::array<std::uint8_t, 16> RandomGuid() {
    std::array<std::uint8_t, 16> bytes{};
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(OpUtils::RandInt(256));
    // Fixes the version and variant bits and leaves the rest random: in byte 6 the high half
    // becomes 4 (0xAB gives 0x4B), in byte 8 the top two bits become 10 (0xFF gives 0xBF).
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return bytes;
}

// The most notes of the song that lie within `seconds` of one another: how many effects of one
// kind, each shown for `seconds` after its note, can be alive at once.
std::int32_t MostNotesWithin(const NoteList& notes, float seconds) {
    // A window slides over the notes, which must be in ascending time order. For times 0, 0.5, 0.9
    // and 2.0 with 1 second, the window grows to three notes at 0.9; at 2.0 its start moves up to
    // the last note, so the answer is 3. With seconds not negative the start cannot pass the end,
    // since a note is 0 away from itself. An empty song gives 0.
    std::size_t most = 0;
    for (std::size_t first = 0, last = 0; last < notes.size(); ++last) {
        while (notes[last].time - notes[first].time > seconds) ++first;
        most = std::max(most, last - first + 1);
    }
    return static_cast<std::int32_t>(most);
}

void Append(std::vector<engine::AnimationClipPtr>& to, const std::vector<AnimationClipRef>& clips) {
    to.insert(to.end(), clips.begin(), clips.end());
}

}  // namespace

// The animation player is left null so that Awake finds the one on the copy's own object; a copied
// pointer would drive the original runner. Listeners of OnWinAnimCompleted are not carried over
// either and must be added again.
PlayerDance::PlayerDance(const PlayerDance& other)
    : Component(other),
      mapGeneratorTransform(other.mapGeneratorTransform),
      mainCamera(other.mainCamera),
      mapSetting(other.mapSetting),
      themeSetting(other.themeSetting),
      firstNoteIndex(other.firstNoteIndex),
      iPlayerSensor(other.iPlayerSensor) {}

void PlayerDance::Awake() {
    // Room for the longest chains (landing: five clips; the win: its authored chains), so that
    // chains in play keep to it.
    constexpr std::size_t kChainRoom = 16;
    _chainClips.reserve(kChainRoom);
    _chainSpeeds.reserve(kChainRoom);
    animationRoutines.reserve(kChainRoom);
    animationComponent = gameObject().GetComponent<engine::AnimationPlayer>();
    // A player already on the object keeps its own settings; the ones below go only to a player
    // added here.
    if (!animationComponent) {
        animationComponent = &gameObject().AddComponent<engine::AnimationPlayer>();
        // Snapping and tweens write the runner's position, so motion stored in a clip must not
        // move it as well.
        animationComponent->applyRootMotion = false;
        animationComponent->updateInFixedStep = true;
        animationComponent->alwaysAnimate = true;
    }
}

// ---- trigger handling ----

void PlayerDance::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other) {
    switch (triggerType) {
        case TriggerType::BeforeEnterMusicNoteTrigger: OnEnter_BeforeEnterMuiscNoteTrigger(other); break;
        case TriggerType::MusicNoteTrigger: OnEnter_MusicNoteTrigger(other); break;
        case TriggerType::BeforeEnterPlatformTrigger: OnEnter_BeforeEnterPlatformTrigger(other); break;
        case TriggerType::PlatformTrigger: OnEnter_PlatformTrigger(other); break;
        case TriggerType::AfterLeavePlatformTrigger: OnEnter_AfterLeavePlatformTrigger(other); break;
        default: break;
    }
}

// Leaving and note contacts are single events; only the two platform volumes need work on each
// step the runner is inside.
void PlayerDance::OnPlayerStayInTrigger(TriggerType triggerType, engine::BoxCollider& other) {
    if (triggerType == TriggerType::PlatformTrigger) OnStayIn_PlatformTrigger(other);
    else if (triggerType == TriggerType::BeforeEnterPlatformTrigger) OnStayIn_BeforeEnterPlatformTrigger(other);
}

void PlayerDance::OnPlayerLeaveTrigger(TriggerType triggerType, engine::BoxCollider& /*other*/) {
    // Undoes the turn a twisted platform gave the runner, which nothing else would take back on
    // leaving the surface.
    if (triggerType == TriggerType::PlatformTrigger) transform().setEulerAngles(glm::vec3(0.0f));
}

// Only computes: the runner is not moved. The result depends on the current pose, so callers that
// change position or angles first get a different answer.
void PlayerDance::Snap(IMapPlatform& platform, glm::vec3& position, glm::vec3& eulerAngle) const {
    platform.ComputeSnapTransform(transform().position(), transform().eulerAngles(), position, eulerAngle);
}

void PlayerDance::MakeParticlePools() {
    if (!themeSetting) return;
    // With effects of 1 second and a step of 0.02, notes at 0, 0.4, 1.01 and 3 put three within
    // 1.02 seconds, so four copies are made, one of them spare. Without a song the count is 1.
    const SongData* song = SongData::Instance();
    // One physics step of slack: an effect is given back in the step after its time runs out.
    const std::int32_t peak =
        (song ? MostNotesWithin(song->notes, maxParticleDuration.seconds + engine::Time::fixedDeltaTime()) : 0) + 1;
    const std::pair<std::unique_ptr<ObjectPool<IParticleWrapper>>*, const engine::GameObject*> kinds[] = {
        {&_noteHitParticlePool, themeSetting->noteHitParticle.get()},
        {&_landingParticlePool, themeSetting->landingParticle.get()},
        {&_jumpOffParticlePool, themeSetting->jumpUpParticle.get()},
    };
    std::size_t made = 0;
    for (const auto& [pool, effect] : kinds) {
        // A pool that exists is left alone, so a second start of play makes no more copies and
        // adds nothing to `made`.
        if (*pool || !effect) continue;
        IParticleWrapper* wrapper = effect->GetComponent<IParticleWrapper>();
        if (!wrapper) continue;
        made += static_cast<std::size_t>(peak);
        *pool = std::make_unique<ObjectPool<IParticleWrapper>>(wrapper, kParticlePoolSize);
        (*pool)->setParkBeyondLimit(true);  // copies beyond the limit wait for the next burst
        // The copies are all taken out before the first goes back. Giving each back at once would
        // let the pool hand out the same copy again and never hold `peak` of them.
        std::vector<IParticleWrapper*> copies;
        copies.reserve(static_cast<std::size_t>(peak));
        for (std::int32_t i = 0; i < peak; ++i) copies.push_back((*pool)->attainReusable());
        for (IParticleWrapper* copy : copies) (*pool)->releaseReusable(copy);
    }
    // Each effect shown joins the track's children (beside all the room the track keeps for its own
    // copies, some of which are out on platforms now) and is given back by a routine of its own.
    if (mapGeneratorTransform)
        mapGeneratorTransform->ReserveChildren(mapGeneratorTransform->children().capacity() + made);
    engine::ReserveRoutineFrames(made, [this] { return ReleaseParticleDelay(nullptr, nullptr); });
}

void PlayerDance::PrepareAnimations() {
    const AnimationDatabase* clips = SingletonMono<AnimationDatabase>::Instance();
    if (!clips || !animationComponent) return;
    for (const auto& [name, clip] : clips->database) animationComponent->Prepare(clip);
}

void PlayerDance::PlayParticle(std::unique_ptr<ObjectPool<IParticleWrapper>>& pool, const engine::GameObject* effect,
                               const glm::vec3& position, const glm::vec3& eulerAngle) {
    if (!effect) return;
    // Fallback for an effect played before MakeParticlePools has run. The pool made here starts
    // without the filling, and MakeParticlePools later keeps it as it is.
    if (!pool) {
        IParticleWrapper* wrapper = effect->GetComponent<IParticleWrapper>();
        if (!wrapper) return;
        pool = std::make_unique<ObjectPool<IParticleWrapper>>(wrapper, kParticlePoolSize);
    }
    IParticleWrapper* instance = pool->attainReusable();
    if (!instance) return;
    // Parent first, then the world pose: the effect starts at the given place and from then on
    // travels with the track.
    instance->transform().SetParent(mapGeneratorTransform, true);
    instance->transform().setPosition(position);
    instance->transform().setEulerAngles(eulerAngle);
    instance->Play();
    StartCoroutine(ReleaseParticleDelay(pool.get(), instance));
}

engine::Routine PlayerDance::ReleaseParticleDelay(ObjectPool<IParticleWrapper>* pool, IParticleWrapper* particleInstance) {
    // A tracked reference, not the raw pointer, is kept across the wait: the copy may be destroyed
    // meanwhile, and then nothing is given back. The null arguments used to reserve frames end the
    // same way, without touching the pool.
    const engine::Ref<IParticleWrapper> instance(particleInstance);
    co_await maxParticleDuration;
    if (IParticleWrapper* alive = instance.get()) pool->releaseReusable(alive);
}

void PlayerDance::PlayLandingVFX(IMapPlatform& thePlatform, const glm::vec3& snapAngle) {
    PlayParticle(_landingParticlePool, themeSetting ? themeSetting->landingParticle.get() : nullptr,
                 transform().position(), snapAngle);
    thePlatform.PlayBeatVFX();
}

void PlayerDance::OnEnter_MusicNoteTrigger(engine::BoxCollider& other) {
    IMapPlatform* platform = PlatformOf(other);
    if (!platform) return;
    glm::vec3 position, angles;
    Snap(*platform, position, angles);
    PlayParticle(_noteHitParticlePool, themeSetting ? themeSetting->noteHitParticle.get() : nullptr,
                 other.transform().position(), angles);
}

void PlayerDance::OnEnter_BeforeEnterPlatformTrigger(engine::BoxCollider& other) {
    // Set before the platform is looked up, so it holds even when that fails. It tells
    // OnEnter_PlatformTrigger that the approach has dealt with the landing.
    _platformState = PlatformState::BeforePlatform;
    IMapPlatform* platform = PlatformWithNotes(other);
    if (!platform) return;
    const NoteData& first = FirstNote(*platform);
    // A linked first note needs the run clips queued behind the landing; a lone note gets just its
    // landing clip.
    if (first.linkWithTheNext) PlayLandingAnims(first);
    else PlaySingleAnim(Clip(first.animLanding), first.animLandingSpeed, nullptr);

    remainSmoothDuration = first.beforeLandingDuration;
    _landingEffectPending = true;
    // With a step of 0.02 the bound is 0.03 seconds: a smoothing of 0.02 lands here, one of 0.1
    // leaves the effect to the stay calls.
    if (remainSmoothDuration < 1.5f * engine::Time::fixedDeltaTime()) {
        // No time to smooth: land now. A short positive smoothing still closes the gap in the next
        // step, but the landing is shown only once, here.
        glm::vec3 position, angles;
        Snap(*platform, position, angles);
        PlayLandingVFX(*platform, angles);
        _landingEffectPending = false;
    }
}

void PlayerDance::OnStayIn_BeforeEnterPlatformTrigger(engine::BoxCollider& other) {
    // Covers the initial -1 and a smoothing already used up; written this way round it also stops
    // on NaN.
    if (!(remainSmoothDuration > 0.0f)) return;
    IMapPlatform* platform = PlatformWithNotes(other);
    if (!platform) return;
    const float step = engine::Time::fixedDeltaTime();
    glm::vec3 position, angles;
    Snap(*platform, position, angles);
    // Dividing by the time left, not the full duration, gives an even approach. From 0.1 seconds
    // with a step of 0.02 the factors are about 1/5, 1/4, 1/3, 1/2 and 1, each a fifth of the
    // first gap. The cap stops an overshoot when less than a step is left: 0.01 gives 1, not 2.
    const float factor = std::min(step / remainSmoothDuration, 1.0f);
    transform().setPosition(glm::mix(transform().position(), position, factor));
    // Other platform types leave the runner's angles as they are; the snap angles then serve only
    // the effects.
    if (FirstNote(*platform).platformType == PlatformType::Twist) transform().setEulerAngles(angles);
    remainSmoothDuration -= step;
    // In the step that uses up the time the factor was 1, so the runner is already on the snap
    // point when the effect is placed at its position. The flag keeps a landing already shown on
    // entry from showing twice.
    if (remainSmoothDuration <= 0.0f && _landingEffectPending) {
        _landingEffectPending = false;
        PlayLandingVFX(*platform, angles);
    }
}

void PlayerDance::OnEnter_PlatformTrigger(engine::BoxCollider& other) {
    // Still in the air here means no approach volume was entered since take-off, so the landing
    // has not been shown. This path plays the full chain whether or not the first note is linked.
    if (_platformState == PlatformState::InTheAir) {
        if (IMapPlatform* platform = PlatformWithNotes(other)) {
            glm::vec3 position, angles;
            Snap(*platform, position, angles);
            PlayLandingAnims(FirstNote(*platform));
            PlayLandingVFX(*platform, angles);
        }
    }
    _platformState = PlatformState::InPlatform;
}

void PlayerDance::OnStayIn_PlatformTrigger(engine::BoxCollider& other) {
    if (_tweenPlayingCount != 0) return;  // a rise or fall for linked notes moves the runner
    IMapPlatform* platform = PlatformWithNotes(other);
    if (!platform) return;
    glm::vec3 position, angles;
    Snap(*platform, position, angles);
    transform().setPosition(position);
    if (FirstNote(*platform).platformType == PlatformType::Twist) transform().setEulerAngles(angles);
}

void PlayerDance::OnEnter_AfterLeavePlatformTrigger(engine::BoxCollider& other) {
    _platformState = PlatformState::InTheAir;
    // Comes before Snap, which reads the runner's current angles.
    transform().setEulerAngles(glm::vec3(0.0f));
    IMapPlatform* platform = PlatformWithNotes(other);
    if (!platform) return;
    // Take-off is authored on the last note of the platform, landing on the first.
    const NoteData& last = LastNote(*platform);
    glm::vec3 position, angles;
    Snap(*platform, position, angles);
    PlayParticle(_jumpOffParticlePool, themeSetting ? themeSetting->jumpUpParticle.get() : nullptr,
                 transform().position(), angles);
    // A one-note platform showed its beat on landing; the first platform was never landed on.
    if (platform->musicNotes.size() > 1 || platform->isFirstPlatform) platform->PlayBeatVFX();
    const std::array<engine::AnimationClipPtr, 3> clips = {Clip(last.animJumpOff), Clip(last.animInTheAirBegin),
                                                           Clip(last.animInTheAirLoop)};
    const std::array<float, 3> speeds = {last.animJumpOffSpeed, last.animInTheAirBeginSpeed, last.animInTheAirLoopSpeed};
    PlayAnimationChain(clips, speeds, nullptr);
}

void PlayerDance::OnEnter_BeforeEnterMuiscNoteTrigger(engine::BoxCollider& other) {
    const NoteData* note = NoteOf(other.gameObject().GetComponentInParent<MusicNote>());
    // The rise is for a note inside a linked run: one that starts the song or does not link onward
    // has none.
    if (!note || !note->linkWithTheNext || !note->previousNote) return;
    const engine::AnimationClipPtr start = Clip(note->animRunningStart);
    const engine::AnimationClipPtr loop = Clip(note->animRunningLoop);
    const engine::AnimationClipPtr end = Clip(note->animRunningEnd);
    if (start && loop && end) {
        // The rise lasts the start clip plus half the loop, the fall the other half plus the end
        // clip, so the top comes midway through the loop.
        const float halfLoop = 0.5f * loop->length() / note->animRunningLoopSpeed;
        float up = start->length() / note->animRunningStartSpeed + halfLoop;
        float down = end->length() / note->animRunningEndSpeed + halfLoop;
        if (note->nextNote) {
            const float gap = note->nextNote->time - note->time;
            // The runner must be down again by the next note, so both parts shrink in proportion.
            // Start 0.2, loop 0.4 and end 0.3 at speed 1 give 0.4 up and 0.5 down; with a gap of
            // 0.6 they become about 0.27 and 0.33.
            if (gap < up + down) {
                const float total = up + down;
                up = up / total * gap;
                down = down / total * gap;
            }
        }
        // A speed of 0 makes the clips endless: there is no rise to time then.
        if (std::isfinite(up) && std::isfinite(down)) {
            // Read before the rise begins, as the height to come back to.
            const float groundY = transform().position().y;
            // Holds off the snapping in OnStayIn_PlatformTrigger, which would pull the runner back
            // down each step. The count drops only when the fall has ended, and being a count it
            // also covers tweens that overlap.
            ++_tweenPlayingCount;
            engine::tween::MoveY(transform(), note->yChar, up).OnComplete([this, groundY, down] {
                engine::tween::MoveY(transform(), groundY, down).OnComplete([this] { --_tweenPlayingCount; });
            });
        }
    }
    const std::array<engine::AnimationClipPtr, 3> clips = {start, loop, end};
    const std::array<float, 3> speeds = {note->animRunningStartSpeed, note->animRunningLoopSpeed,
                                         note->animRunningEndSpeed};
    PlayAnimationChain(clips, speeds, nullptr);
}

// ---- animation ----

engine::AnimationClipPtr PlayerDance::Clip(const std::string& name) const {
    // A blank name means the note has no clip for that part. PlaySingleAnim and the chain routine
    // both pass over null, so callers need not check.
    if (name.empty()) return nullptr;
    const AnimationDatabase* clips = SingletonMono<AnimationDatabase>::Instance();
    return clips ? clips->GetResource(name) : nullptr;
}

// The chain routine plays its clips through here, so this must not stop a running chain. With no
// clip or no animation player it returns at once, and onCompleted is dropped without being called.
void PlayerDance::PlaySingleAnim(const engine::AnimationClipPtr& clip, float speed, std::function<void()> onCompleted) {
    if (!clip || !animationComponent) return;
    float fade = 0.0f;
    if (const engine::AnimationState* current = animationComponent->currentState()) {
        // No map setting (the home screen): the fade takes the rest of the clip being left.
        const float maxFade = mapSetting ? mapSetting->kMaxBlendingAnimDuration : 1000.0f;
        // Never fades longer than the old clip has left: with a limit of 0.2, a clip with 0.5
        // seconds to go fades over 0.2, one with 0.1 over 0.1. The limit counts as seconds here
        // but as a share of the clip in AnimationChainRoutine, so changing it affects both.
        fade = std::min(current->remainingDuration(), maxFade);
    }
    engine::AnimationState* state = animationComponent->CrossFade(clip, fade);
    state->speed = speed;
    // Assigned even when null, so that a callback from an earlier play of the same clip does not
    // fire for this one.
    state->onEnd = std::move(onCompleted);
}

void PlayerDance::PlayAnimationChain(std::span<const engine::AnimationClipPtr> clips, std::span<const float> speed,
                                     std::function<void(bool)> onCompleted) {
    // A chain cut short reports false. The member is emptied before the call, so the old callback
    // cannot be called a second time.
    if (auto replaced = std::exchange(_onPlayAnimationChainCompleted, nullptr)) replaced(false);
    _onPlayAnimationChainCompleted = std::move(onCompleted);
    for (const engine::RoutineId id : animationRoutines) StopCoroutine(id);
    animationRoutines.clear();
    // The running chain's routine is stopped: its clips can be replaced. Kept in buffers that keep
    // their room, so a chain costs no allocation once the first ones have played.
    _chainClips.assign(clips.begin(), clips.end());
    _chainSpeeds.assign(speed.begin(), speed.end());
    animationRoutines.push_back(StartCoroutine(AnimationChainRoutine()));
}

engine::Routine PlayerDance::AnimationChainRoutine() {
    const float blend = mapSetting ? mapSetting->kMaxBlendingAnimDuration : 0.0f;
    engine::WaitForSeconds wait;
    for (std::size_t i = 0; i < _chainClips.size(); ++i) {
        const engine::AnimationClipPtr clip = _chainClips[i];
        if (!clip) continue;
        // A chain given no speeds, as for death and the win, falls back to 1 for each clip.
        const float wanted = i < _chainSpeeds.size() ? _chainSpeeds[i] : 1.0f;
        const float s = mapSetting ? AnimationExtensions::GetAnimScaledSpeed(wanted, mapSetting->kLengthFactor,
                                                                             mapSetting->kDefaultLengthFactor)
                                   : wanted;
        PlaySingleAnim(clip, s, nullptr);
        // The next clip starts while this one still has the blend's share left, so they overlap.
        wait.seconds = clip->length() / s * (1.0f - blend);
        co_await wait;
    }
    // Emptied before the call, so a callback that starts another chain neither gets a false report
    // for this one nor has its new callback wiped.
    if (auto completed = std::exchange(_onPlayAnimationChainCompleted, nullptr)) completed(true);
}

void PlayerDance::PlayIdleAnim() {
    if (mapSetting) PlaySingleAnim(mapSetting->idleAnim, 1.0f, nullptr);
}

void PlayerDance::PlayRunAnimOfTheFirstNote() {
    MakeParticlePools();  // play starts: the effects it shows are made now, not on the way
    PrepareAnimations();
    const SongData* song = SongData::Instance();
    if (song && !song->notes.empty()) {
        const auto last = static_cast<std::int32_t>(song->notes.size()) - 1;
        // Walks back from the starting note to the nearest one with a run loop and uses that
        // note's speed: starting at 5 with notes 5 and 4 blank, note 3 decides. The clamp brings
        // an index outside the song to its first or last note.
        for (std::int32_t i = std::clamp(firstNoteIndex, 0, last); i >= 0; --i) {
            const NoteData& note = song->notes[static_cast<std::size_t>(i)];
            if (engine::AnimationClipPtr clip = Clip(note.animRunningLoop)) {
                PlaySingleAnim(clip, note.animRunningLoopSpeed, nullptr);
                return;
            }
        }
    }
    engine::Log::Warning("PlayRunAnimOfTheFirstNote: cannot find a fucking run loop anim!");
}

// The loop comes again after the end clip so that the runner is left running until the next
// contact replaces the chain.
void PlayerDance::PlayLandingAnims(const NoteData& firstNote) {
    const std::array<engine::AnimationClipPtr, 5> clips = {Clip(firstNote.animLanding), Clip(firstNote.animRunningStart),
                                                           Clip(firstNote.animRunningLoop), Clip(firstNote.animRunningEnd),
                                                           Clip(firstNote.animRunningLoop)};
    const std::array<float, 5> speeds = {firstNote.animLandingSpeed, firstNote.animRunningStartSpeed,
                                         firstNote.animRunningLoopSpeed, firstNote.animRunningEndSpeed,
                                         firstNote.animRunningLoopSpeed};
    PlayAnimationChain(clips, speeds, nullptr);
}

void PlayerDance::OnPlayerDeath(PlayerDeath::Type deathType) {
    if (!mapSetting) return;
    // Also the choice for a type outside the cases below. An empty list still stops the running
    // chain, but starts no new clip.
    const std::vector<AnimationClipRef>* clips = &mapSetting->defaultDieAnim;
    switch (deathType) {
        case PlayerDeath::Type::Left: clips = &mapSetting->leftDieAnim; break;
        case PlayerDeath::Type::Right: clips = &mapSetting->rightDieAnim; break;
        case PlayerDeath::Type::InAir: clips = &mapSetting->defaultDieAnim; break;
        case PlayerDeath::Type::Wall: clips = &mapSetting->wallDieAnim; break;
    }
    PlayAnimationChain(*clips, {}, nullptr);  // every speed 1
}

void PlayerDance::PlayWinAnimOnWin() {
    if (!mapSetting) return;
    const MapSetting& s = *mapSetting;

    // The victory dances in a fresh order each win: each ordered by a random GUID.
    std::vector<std::pair<std::array<std::uint8_t, 16>, AnimationClipRef>> keyed;
    // Each key is drawn once, before sorting. Drawing random values inside the comparison would
    // give the sort an inconsistent order.
    for (const AnimationClipRef& clip : s.winAnimChain) keyed.emplace_back(RandomGuid(), clip);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<engine::AnimationClipPtr> chain;
    Append(chain, s.beforeWinAnimChainStart);
    Append(chain, s.beforeWinAnimChainLoop);
    Append(chain, s.beforeWinAnimChainEnd);
    for (const auto& entry : keyed) chain.push_back(entry.second);
    PlayAnimationChain(chain, {}, nullptr);  // every speed 1

    // Turn round to face the camera during the loop part; lengths as authored.
    const float startLength = AnimationExtensions::GetTotalAnimLength(s.beforeWinAnimChainStart);
    const float loopLength = AnimationExtensions::GetTotalAnimLength(s.beforeWinAnimChainLoop);
    const float endLength = AnimationExtensions::GetTotalAnimLength(s.beforeWinAnimChainEnd);
    // Delay and duration follow the first two parts: with a start of 0.5 and a loop of 1 second,
    // the turn runs from 0.5 to 1.5.
    engine::tween::Rotate(transform(), glm::vec3(0.0f, 180.0f, 0.0f), loopLength).SetDelay(startLength);

    // The cap shortens only the wait for the event, not the dances: parts of 0.5, 1 and 0.4 with 8
    // seconds of dances and a cap of 5 raise it after 6.9, while the chain plays on. The authored
    // list serves for the sum, as shuffling does not change it.
    const float winLength = std::min(AnimationExtensions::GetTotalAnimLength(s.winAnimChain, &s), s.maxWinAnimPlayTime);
    // A timer of its own, not the chain's completion callback. Its id is not kept in
    // animationRoutines, so a later chain does not cancel the event.
    StartCoroutine(RaiseWinAnimCompletedAfter(startLength + loopLength + endLength + winLength));
}

engine::Routine PlayerDance::RaiseWinAnimCompletedAfter(float seconds) {
    engine::WaitForSeconds wait{seconds};
    co_await wait;
    OnWinAnimCompleted.Invoke();
}

}  // namespace rr
