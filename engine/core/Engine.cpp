#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace engine {
namespace {

// Every engine alive, oldest first: when the current one goes, the newest remaining one takes over.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// Runs game code; an exception is logged, naming what threw (`describe()`), and does not end the frame.
template <class F, class D>
void GuardedCall(F&& call, D&& describe) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(describe() + " threw: " + e.what());
    } catch (...) {
        Log::Error(describe() + " threw.");
    }
}

// Runs one hook of a component.
template <class F>
void Guarded(const Component& c, const char* hook, F&& call) {
    GuardedCall(std::forward<F>(call),
                [&] { return std::string(c.typeName()) + "." + hook + " on '" + c.gameObject().name() + "'"; });
}

}  // namespace

class Engine::ChildSnapshot {
public:
    ChildSnapshot(Engine& engine, const Transform& parent) : engine_(engine) {
        if (engine.childScratchDepth_ == engine.childScratch_.size()) engine.childScratch_.emplace_back();
        list_ = &engine.childScratch_[engine.childScratchDepth_++];  // a deque: earlier lists stay put
        list_->assign(parent.children_.begin(), parent.children_.end());
    }
    ~ChildSnapshot() {
        list_->clear();
        --engine_.childScratchDepth_;
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Transform*>& list() const { return *list_; }

private:
    Engine& engine_;
    std::vector<Transform*>* list_;
};

namespace {
constexpr std::size_t kComponentsInListsMadeInAdvance = 1024;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      startTime_(std::chrono::steady_clock::now()),
      lastFrame_(startTime_),
      scenes_(*this),
      routines_(routineClock_) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    // Room for a level's components in the update lists, so objects woken in play do not grow them.
    for (auto& list : lists_) list.reserve(kComponentsInListsMadeInAdvance);
    LiveEngines().push_back(this);
    currentEngine = this;
    // The audio device is made with the engine, not on first use: the virtual device counts output
    // frames from the engine's first frame on (and the fraction of an output frame it owes when a
    // frame is no whole number of them), so a device made later could play a song an output frame
    // apart. audio() is the audio module's; core needs only its declaration.
    audio();
}

Engine::~Engine() {
    Engine* outer = currentEngine;
    currentEngine = this;  // the last hooks may still read the clock or make objects
    TearDown();
    auto& live = LiveEngines();
    std::erase(live, this);
    if (outer == this) outer = live.empty() ? nullptr : live.back();
    currentEngine = outer;
}

void Engine::TearDown() {
    inFrame_ = true;  // a scene load asked for now waits for a frame that never comes
    routines_.StopEverything();
    // Newest objects first. OnDisable and OnDestroy may make objects: they go in a later pass.
    std::size_t begin = 0;
    for (int pass = 0; pass < 8 && begin < objects_.size(); ++pass) {
        const std::size_t end = objects_.size();
        for (std::size_t i = end; i-- > begin;) {
            GameObject& go = *objects_[i];
            if (!go.alive()) continue;
            go.destroyPending_ = true;
            for (std::size_t k = 0; k < go.components_.size(); ++k) {
                Component& c = *go.components_[k];
                if (!c.alive()) continue;
                c.destroyPending_ = true;
                if (c.running_) {
                    c.running_ = false;
                    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
                }
                if (c.awoken_) {
                    c.awoken_ = false;
                    Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
                }
            }
        }
        begin = end;
    }
    routines_.StopEverything();  // routines started by those hooks
    for (auto& object : objects_) {
        object->transform_.parent_ = nullptr;
        object->transform_.children_.clear();
    }
    objects_.clear();
}

Engine* Engine::currentEngine = nullptr;

void Engine::ThrowNoEngine() { throw std::logic_error("no engine is running"); }

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::AdvanceClock() {
    double delta;
    if (config_.fixedFrameTime) {
        // Every headless frame is the same length, the first one too: after N frames, N frame times.
        delta = *config_.fixedFrameTime;
        time_.realtimeSinceStartup += delta;  // the simulated wall clock, never capped
    } else {
        const auto now = std::chrono::steady_clock::now();
        // The first real frame has no predecessor to measure from: it lasts 0.
        delta = time_.frameCount == 0 ? 0.0 : std::chrono::duration<double>(now - lastFrame_).count();
        lastFrame_ = now;
        time_.realtimeSinceStartup = std::chrono::duration<double>(now - startTime_).count();
    }
    delta = std::min(delta, config_.maximumDeltaTime);
    time_.unscaledDeltaTime = delta;
    time_.deltaTime = delta * time_.timeScale;
    time_.unscaledTime += delta;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    routineClock_ = {time_.time, time_.realtimeSinceStartup, time_.frameCount};
}

void Engine::RunFrame() {
    Engine* outer = currentEngine;
    currentEngine = this;

    scenes_.ProcessPending();
    inFrame_ = true;
    AdvanceClock();
    RunHooks(FramePhase::Clock);
    mainThread_.Drain();
    RunHooks(FramePhase::Input);

    // Physics steps catch up with scaled time; a time scale of 0 adds nothing.
    accumulator_ += time_.deltaTime;
    time_.physicsStepsThisFrame = 0;
    RunStarts();
    const double frameDelta = time_.deltaTime;
    while (accumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0) {
        if (time_.physicsStepsThisFrame == config_.maxPhysicsStepsPerFrame) {
            const double kept = std::fmod(accumulator_, time_.fixedDeltaTime);  // drop the backlog
            time_.droppedTime += accumulator_ - kept;
            accumulator_ = kept;
            break;
        }
        accumulator_ -= time_.fixedDeltaTime;
        ++time_.physicsStepsThisFrame;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        RunList(kFixedList, &Component::FixedUpdate, "FixedUpdate");
        RunHooks(FramePhase::PhysicsStep);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        RunStarts();
    }

    RunList(kUpdateList, &Component::Update, "Update");
    routines_.Tick();
    RunHooks(FramePhase::Tweens);
    RunList(kLateList, &Component::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::Render);
    FlushDestroyQueue();
    CompactLists();
    inFrame_ = false;

    if (!config_.fixedFrameTime && time_.targetFrameRate > 0) {
        const auto frameLength = std::chrono::duration<double>(1.0 / time_.targetFrameRate);
        std::this_thread::sleep_until(lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength));
    }
    currentEngine = outer;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

void Engine::RunFor(double seconds) {
    const double end = time_.unscaledTime + seconds;
    while (time_.unscaledTime + 1e-9 < end && !quitRequested_) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames && !quitRequested_; ++i) {
        RunFrame();
        if (condition()) return true;
    }
    return condition();
}

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    applicationQuitting.Invoke();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (!go.activeInHierarchy()) continue;
        for (std::size_t k = 0; k < go.components_.size(); ++k) {
            Component& c = *go.components_[k];
            if (c.awoken_) Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (!go.activeInHierarchy()) continue;
        for (std::size_t k = 0; k < go.components_.size(); ++k) {
            Component& c = *go.components_[k];
            if (c.running_) Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
        }
    }
    applicationPaused.Invoke(paused);
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    frameHooks_.push_back({nextHookId_, phase, std::move(hook)});  // a deque: running hooks stay put
    return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
    for (FrameHook& h : frameHooks_)
        if (h.id == id) h.id = 0;  // erased after the hooks have run
}

void Engine::RunHooks(FramePhase phase) {
    for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
        if (frameHooks_[i].id == 0 || frameHooks_[i].phase != phase) continue;
        // Hooks run game callbacks (a tween's completion): a throw must not skip the rest of the frame.
        GuardedCall(frameHooks_[i].hook, [] { return std::string("A frame hook"); });
    }
    if (phase == FramePhase::Render) std::erase_if(frameHooks_, [](const FrameHook& h) { return h.id == 0; });
}

// ---------------------------------------------------------------------------------------------
// Component lists

void Engine::RunList(List list, void (Component::*hook)(), const char* hookName) {
    auto& entries = lists_[list];
    // A component listed during this pass first runs in the next one.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        if (!c) continue;
        Guarded(*c, hookName, [&] { (c->*hook)(); });
    }
}

void Engine::AddToLists(Component& c) {
    static constexpr std::uint8_t bits[3] = {hooks::Update, hooks::FixedUpdate, hooks::LateUpdate};
    const bool formerSlotsValid = c.formerSlotsEpoch_ == listEpoch_;
    for (int l = 0; l < 3; ++l) {
        if (!(c.hooks_ & bits[l]) || c.slots_[l] >= 0) continue;
        auto& entries = lists_[l];
        const int former = c.formerSlots_[l];
        // Disabled and enabled again within a frame: back to its place, so it runs neither twice
        // nor not at all in this frame.
        if (formerSlotsValid && former >= 0 && entries[static_cast<std::size_t>(former)] == nullptr) {
            entries[static_cast<std::size_t>(former)] = &c;
            c.slots_[l] = former;
        } else {
            c.slots_[l] = static_cast<int>(entries.size());
            entries.push_back(&c);
        }
        c.formerSlots_[l] = -1;
    }
}

void Engine::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        c.formerSlots_[l] = c.slots_[l];
        if (c.slots_[l] < 0) continue;
        lists_[l][static_cast<std::size_t>(c.slots_[l])] = nullptr;
        c.slots_[l] = -1;
        listsDirty_ = true;
    }
    c.formerSlotsEpoch_ = listEpoch_;
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    ++listEpoch_;  // every former slot is void from here on
    for (int l = 0; l < 3; ++l) {
        auto& entries = lists_[l];
        std::size_t out = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]) continue;
            entries[i]->slots_[l] = static_cast<int>(out);
            entries[out++] = entries[i];
        }
        entries.resize(out);
    }
}

void Engine::EnqueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Engine::RunStarts() {
    // Start may enable further components; they start in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (!c->running_ || c->started_) continue;  // disabled before its start: it starts when enabled again
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
        if (c->running_) AddToLists(*c);
    }
    startQueue_.clear();
}

void Engine::Activate(Component& c) {
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy() || !c.alive()) return;  // templates and inactive objects are never woken
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have disabled the component, deactivated or destroyed its object.
    if (c.enabled_ && !c.running_ && go.activeInHierarchy() && !c.destroyPending_) {
        c.running_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        if (!c.running_) return;  // OnEnable turned it off again
        if (c.started_)
            AddToLists(c);
        else
            EnqueueStart(c);
    }
}

void Engine::Deactivate(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    RemoveFromLists(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::WakeTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (std::size_t i = 0; i < root.components_.size(); ++i) Activate(*root.components_[i]);
    const ChildSnapshot children(*this, root.transform_);  // a hook may re-parent
    for (Transform* child : children.list()) WakeTree(child->gameObject());
}

void Engine::DeactivateTree(GameObject& root) {
    // Routines stop and contacts end silently (colliders' OnDisable).
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        routines_.StopAll(c);
        Deactivate(c);
    }
    const ChildSnapshot children(*this, root.transform_);
    for (Transform* child : children.list()) {
        GameObject& go = child->gameObject();
        // Children inactive themselves are already off; one a hook moved under an active parent stays on.
        if (go.activeSelf() && !go.activeInHierarchy()) DeactivateTree(go);
    }
}

void Engine::ActivationChanged(GameObject& root, bool wasActive) {
    const bool active = root.activeInHierarchy();
    if (active == wasActive) return;
    if (active)
        WakeTree(root);
    else
        DeactivateTree(root);
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Engine::NewObject(std::string name, Transform* parent, bool isTemplate) {
    if (parent) isTemplate = parent->gameObject().isTemplate();
    objects_.push_back(std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name), isTemplate));
    GameObject& go = *objects_.back();
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        go.sceneHandle_ = parent->gameObject().sceneHandle_;
    } else {
        go.sceneHandle_ = isTemplate ? 0 : scenes_.active_.handle;
    }
    return go;
}

GameObject& Engine::CopyTree(const GameObject& original, Transform* parent, bool asTemplate, CloneMap& map) {
    GameObject& copy = NewObject(original.name(), parent, asTemplate);
    map.Add(original, copy);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.hidden_ = original.hidden_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    for (const auto& component : original.components_) {
        std::unique_ptr<Component> clone = component->Clone();
        clone->gameObject_ = &copy;
        clone->hooks_ = clone->DeclaredHooks();
        map.Add(*component, *clone);
        copy.components_.push_back(std::move(clone));
    }
    for (Transform* child : original.transform_.children_)
        CopyTree(child->gameObject(), &copy.transform_, asTemplate, map);
    return copy;
}

namespace {
void RemapTree(GameObject& go, const CloneMap& map) {
    for (const auto& c : go.components()) RemapDeclaredReferences(*c, map);
    for (Transform* child : go.transform().children()) RemapTree(child->gameObject(), map);
}
}  // namespace

GameObject& Engine::InstantiateTree(const GameObject& original, Transform* parent) {
    CloneMap map;
    // The copy is made detached and attached once complete, so a parent inside the original tree
    // (a copy under the original itself) never shows the half-made copy to the walk.
    const bool asTemplate = parent && parent->gameObject().isTemplate();
    GameObject& root = CopyTree(original, nullptr, asTemplate, map);
    root.setName(original.name() + "(Clone)");
    if (parent) {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
        SetSceneHandle(root, parent->gameObject().sceneHandle_);
    } else {
        root.transform_.localPosition_ = original.transform_.position();
        root.transform_.localRotation_ = original.transform_.rotation();
        root.transform_.localScale_ = original.transform_.lossyScale();
    }
    root.transform_.BumpHierarchyVersion();
    root.transform_.OwnChange();
    // References are remapped before any hook of the copy runs.
    RemapTree(root, map);
    WakeTree(root);
    return root;
}

void Engine::MarkDestroyPending(GameObject& object) {
    object.destroyPending_ = true;
    for (Transform* child : object.transform_.children_) MarkDestroyPending(child->gameObject());
}

void Engine::QueueDestroy(Object& target) {
    if (target.destroyPending_ || !target.alive()) return;
    target.destroyPending_ = true;
    // Children are pending too: they report destroyPending until the flush.
    if (auto* go = dynamic_cast<GameObject*>(&target)) MarkDestroyPending(*go);
    destroyQueue_.emplace_back(&target);
}

void Engine::SetSceneHandle(GameObject& root, int handle) {
    root.sceneHandle_ = handle;
    for (Transform* child : root.transform_.children_) SetSceneHandle(child->gameObject(), handle);
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.alive()) return;
    c.destroyPending_ = true;  // no hook may enable it again
    routines_.StopAll(c);
    Deactivate(c);
    if (c.awoken_) {
        c.awoken_ = false;
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    routines_.StopAll(c);  // routines its OnDisable or OnDestroy started
    c.markDead();
}

void Engine::DestroyNow(GameObject& object) {
    if (!object.alive()) return;
    object.destroyPending_ = true;
    // Children go first, so a parent's OnDestroy still finds its own components but no half-torn child.
    {
        const ChildSnapshot children(*this, object.transform_);
        for (Transform* child : children.list()) DestroyNow(child->gameObject());
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    object.transform_.DetachFromParent();
    object.markDead();
    objectsDied_ = true;
}

void Engine::FlushDestroyQueue() {
    // OnDestroy may destroy more; those go in the same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = destroyQueue_[i].get();
        if (!target) continue;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            DestroyNow(*go);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            GameObject& owner = *c->gameObject_;
            DestroyComponentNow(*c);
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
        }
    }
    destroyQueue_.clear();
    if (objectsDied_) {
        objectsDied_ = false;
        std::erase_if(objects_, [](const auto& o) { return !o->alive(); });
    }
}

void Engine::DispatchTrigger(GameObject& object, TriggerPhase phase, BoxCollider& other) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!(c.hooks_ & hooks::Trigger) || !c.running_) continue;
        switch (phase) {
            case TriggerPhase::Enter: Guarded(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); }); break;
            case TriggerPhase::Stay: Guarded(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); }); break;
            case TriggerPhase::Exit: Guarded(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); }); break;
        }
    }
}

}  // namespace engine
