#pragma once
// Engine: the runtime that owns every object and runs the frame loop.
//
// Frame order:
//   1. a scene load requested earlier takes effect
//   2. the clock advances; the frame hooks of the Clock phase run: the audio device moves its
//      voices on by the frame's unscaled time, so sources read their positions up to this frame
//   3. work handed back by other threads runs (mainThread(): finished asset loads complete here)
//   4. frame hooks of the Input phase: input is polled
//   5. physics steps from the accumulator (each: every FixedUpdate, then the frame hooks of the
//      PhysicsStep phase: the trigger pass)
//   6. Update
//   7. timed routines
//   8. frame hooks of the Tweens phase
//   9. LateUpdate
//  10. frame hooks of the Render phase
//  11. deferred destruction
// Start runs for newly enabled components before step 5 and after each physics step, so a component
// made during Update starts, and first updates, in the next frame.
// With a fixed frame time t (headless runs) every frame, the first too, advances t: after N frames the
// clock reads N * t. On the real clock the first frame lasts 0, having no earlier frame to measure from.
// One engine is current at a time (the last one made that is still alive, or the one running a
// frame); GameObject::Create, Time and Input use it.
// The engine owns the audio device (a VirtualAudioDevice unless SetAudioDevice gives another), the
// input and the physics world, the asset and preference stores and the tween manager. Core includes
// none of their modules: each module defines its accessor below (PhysicsWorld.cpp defines
// physics(), ...), makes its object on first use and adds the hook of its frame work then. An
// object made on first use behaves as one made with the engine: an empty physics world steps to
// nothing, untouched input stays empty. The audio device is the exception, as its clock counts
// every frame: the engine's constructor asks for it at once.
// Does not: draw or open windows; those modules plug in through frame hooks.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ModulePtr.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine {

class PhysicsWorld;
class Input;
class AudioDevice;
class InputSource;
class BoxCollider;
class AssetStore;
class PreferenceStore;
class TweenManager;

struct EngineConfig {
    /// Seconds each frame advances; set for headless, repeatable runs. Empty: the real clock.
    std::optional<double> fixedFrameTime = 1.0 / 60.0;
    /// Seconds of one physics step.
    double fixedDeltaTime = 0.02;
    /// Physics steps one frame may catch up; beyond this the backlog is dropped.
    int maxPhysicsStepsPerFrame = 8;
    /// Longest frame the clock reports, in seconds (a stall does not become a leap).
    double maximumDeltaTime = 1.0 / 3.0;
    /// Writable folder for player data.
    std::filesystem::path persistentDataPath;
    /// Read-only folder of shipped data.
    std::filesystem::path streamingAssetsPath;
};

/// Clock values of the current frame, in seconds.
struct TimeState {
    double time = 0.0;                // scaled time at the start of this frame
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double deltaTime = 0.0;           // scaled; the physics step inside FixedUpdate
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;           // scaled time of the current physics step
    double droppedTime = 0.0;         // scaled seconds of physics backlog dropped (see maxPhysicsStepsPerFrame)
    double timeScale = 1.0;
    std::uint64_t frameCount = 0;     // frames begun, the current one included
    /// How far this frame's start lies ahead of the current physics step's moment, seconds: what
    /// a clock read at the frame's start is ahead of the step (dropped backlog excluded).
    double frameLeadOverStep() const {
        const double lead = time - fixedTime - droppedTime;
        return lead > 0.0 ? lead : 0.0;
    }
    int physicsStepsThisFrame = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;         // frames per second the real-clock loop aims at; -1: as fast as possible
};

enum class FramePhase { Clock, Input, PhysicsStep, Tweens, Render };
enum class TriggerPhase { Enter, Stay, Exit };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current() {
        if (!currentEngine) ThrowNoEngine();
        return *currentEngine;
    }
    static Engine* currentOrNull() { return currentEngine; }

    // ---- frame loop ----
    void RunFrame();
    void RunFrames(int count);
    /// Runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    /// Runs frames until the condition holds (checked after each frame) or maxFrames ran; true if it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    /// Calls OnApplicationQuit everywhere and asks the loop to end.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    /// The application went to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);
    Event<bool> applicationPaused;
    Event<> applicationQuitting;

    // ---- time ----
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    const EngineConfig& config() const { return config_; }
    /// Hooks of other modules run at their phase of every frame (see the frame order), in the order
    /// they were added; one added during its phase runs in that phase.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // ---- objects ----
    /// Components of type T on loaded objects, in creation order; inactive objects only with includeInactive.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    /// Every live object, templates included, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Objects waiting for the end of the frame to be destroyed.
    std::size_t pendingDestroyCount() const { return destroyQueue_.size(); }

    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    PhysicsWorld& physics();
    Input& input();
    void SetInputSource(std::shared_ptr<InputSource> source);
    AudioDevice& audio();
    /// Switches the output; the voices of the old device move over, playing on where they were.
    /// Null: a VirtualAudioDevice (so a failed SdlAudioDevice::Open falls back by itself).
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);

    const std::filesystem::path& persistentDataPath() const { return config_.persistentDataPath; }
    const std::filesystem::path& streamingAssetsPath() const { return config_.streamingAssetsPath; }

    /// Where other threads post work for the main thread; drained at step 3 of every frame.
    MainThreadQueue& mainThread() { return mainThread_; }
    /// The archives under streamingAssetsPath; made on first use.
    AssetStore& assets();
    /// The player's preferences in persistentDataPath; opened on first use (memory only when the
    /// path is empty). Nothing is flushed by the engine itself.
    PreferenceStore& prefs();
    /// Every tween of this engine, moved in the Tweens phase; made on first use.
    TweenManager& tweens();

    /// Called by the physics world for every contact of a trigger pass.
    void DispatchTrigger(GameObject& object, TriggerPhase phase, BoxCollider& other);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend GameObject& Instantiate(const GameObject&, Transform*);
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void DontDestroyOnLoad(GameObject&);

    enum List { kUpdateList, kFixedList, kLateList };

    // Read on every Time and Input call, so the accessors stay inline.
    static Engine* currentEngine;
    [[noreturn]] static void ThrowNoEngine();

    GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);
    GameObject& InstantiateTree(const GameObject& original, Transform* parent);
    GameObject& CopyTree(const GameObject& original, Transform* parent, bool asTemplate, CloneMap& map);
    void QueueDestroy(Object& target);
    void Activate(Component& c);          // object active: Awake if due, OnEnable and listing if enabled
    void Deactivate(Component& c);        // OnDisable and unlisting, if it was running
    void ActivationChanged(GameObject& root, bool wasActive);  // after SetActive / SetParent
    void WakeTree(GameObject& root);      // after creation or instantiation
    void DeactivateTree(GameObject& root);
    void EnqueueStart(Component& c);
    void RunStarts();
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void CompactLists();
    void RunList(List list, void (Component::*hook)(), const char* hookName);
    void MarkDestroyPending(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void FlushDestroyQueue();
    void SetSceneHandle(GameObject& root, int handle);
    void TearDown();
    void AdvanceClock();
    void RunHooks(FramePhase phase);

    // A copy of a transform's children for walks whose hooks may re-parent; the copies are kept
    // per nesting depth and reused, so walking the tree costs no allocation once warmed up.
    class ChildSnapshot;
    std::deque<std::vector<Transform*>> childScratch_;
    std::size_t childScratchDepth_ = 0;

    EngineConfig config_;
    TimeState time_;
    RoutineClock routineClock_;
    double accumulator_ = 0.0;
    std::chrono::steady_clock::time_point startTime_;
    std::chrono::steady_clock::time_point lastFrame_;
    bool quitRequested_ = false;
    bool inFrame_ = false;  // between the scene switch and the end of RunFrame

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[3];
    bool listsDirty_ = false;
    std::uint64_t listEpoch_ = 1;  // counts compactions of the lists
    bool objectsDied_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;

    struct FrameHook {
        int id;
        FramePhase phase;
        std::function<void()> hook;
    };
    std::deque<FrameHook> frameHooks_;
    int nextHookId_ = 1;

    SceneManager scenes_;
    RoutineScheduler routines_;
    // Made by their modules (see the top); destroyed in the reverse order of these lines.
    ModulePtr<PhysicsWorld> physics_;
    ModulePtr<Input> input_;
    ModulePtr<AudioDevice> audio_;
    // The store's workers post to the queue, so the store goes first (it waits for them).
    MainThreadQueue mainThread_;
    ModulePtr<AssetStore> assets_;
    ModulePtr<PreferenceStore> prefs_;
    ModulePtr<TweenManager> tweens_;  // last: it removes its hook from frameHooks_ when destroyed
};

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
        if (object->isTemplate() || !object->alive()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& c : object->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->isTemplate() || !object->alive()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& c : object->components())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

}  // namespace engine
