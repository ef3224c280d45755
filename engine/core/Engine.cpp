#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      startTime_(std::chrono::steady_clock::now()),
      lastFrame_(startTime_),
      scenes_(*this),
      routines_(routineClock_),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      input_(std::make_unique<Input>()),
      previous_(currentEngine) {
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    currentEngine = this;
}

Engine::~Engine() {
    routines_.StopEverything();
    // Objects go children first so no transform points at a freed parent.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        GameObject& go = **it;
        for (auto& c : go.components_) {
            if (c->running_) {
                c->running_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
        }
    }
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        (*it)->transform_.parent_ = nullptr;
        (*it)->transform_.children_.clear();
    }
    objects_.clear();
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}

Engine* Engine::currentOrNull() { return currentEngine; }

void Engine::SetInputSource(std::shared_ptr<InputSource> source) { input_->SetSource(std::move(source)); }

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::AdvanceClock() {
    double delta;
    if (config_.fixedFrameTime) {
        delta = *config_.fixedFrameTime;
        time_.realtimeSinceStartup += delta;
    } else {
        const auto now = std::chrono::steady_clock::now();
        delta = std::chrono::duration<double>(now - lastFrame_).count();
        lastFrame_ = now;
        time_.realtimeSinceStartup = std::chrono::duration<double>(now - startTime_).count();
    }
    if (time_.frameCount == 0) delta = 0.0;  // the first frame has no predecessor to measure from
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
    AdvanceClock();
    input_->BeginFrame(time_);

    // Physics steps catch up with scaled time; a time scale of 0 adds nothing.
    accumulator_ += time_.deltaTime;
    time_.physicsStepsThisFrame = 0;
    RunStarts();
    const double frameDelta = time_.deltaTime;
    while (accumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0) {
        if (time_.physicsStepsThisFrame == config_.maxPhysicsStepsPerFrame) {
            accumulator_ = std::fmod(accumulator_, time_.fixedDeltaTime);
            break;
        }
        accumulator_ -= time_.fixedDeltaTime;
        ++time_.physicsStepsThisFrame;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        RunList(kFixedList, &Component::FixedUpdate);
        physics_->Step();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        RunStarts();
    }

    RunList(kUpdateList, &Component::Update);
    routines_.Tick();
    RunHooks(FramePhase::Tweens);
    RunList(kLateList, &Component::LateUpdate);
    RunHooks(FramePhase::Render);
    FlushDestroyQueue();
    CompactLists();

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
        for (std::size_t k = 0; k < go.components_.size(); ++k)
            if (go.components_[k]->awoken_) go.components_[k]->OnApplicationQuit();
    }
}

void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (!go.activeInHierarchy()) continue;
        for (std::size_t k = 0; k < go.components_.size(); ++k)
            if (go.components_[k]->running_) go.components_[k]->OnApplicationPause(paused);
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
    for (std::size_t i = 0; i < frameHooks_.size(); ++i)
        if (frameHooks_[i].id != 0 && frameHooks_[i].phase == phase) frameHooks_[i].hook();
    if (phase == FramePhase::Render) std::erase_if(frameHooks_, [](const FrameHook& h) { return h.id == 0; });
}

// ---------------------------------------------------------------------------------------------
// Component lists

void Engine::RunList(List list, void (Component::*hook)()) {
    auto& entries = lists_[list];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Component* c = entries[i];
        if (!c) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            Log::Error(std::string(c->typeName()) + " on '" + c->gameObject().name() + "' threw: " + e.what());
        }
    }
}

void Engine::AddToLists(Component& c) {
    static constexpr std::uint8_t bits[3] = {hooks::Update, hooks::FixedUpdate, hooks::LateUpdate};
    for (int l = 0; l < 3; ++l) {
        if (!(c.hooks_ & bits[l]) || c.slots_[l] >= 0) continue;
        c.slots_[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void Engine::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.slots_[l] < 0) continue;
        lists_[l][static_cast<std::size_t>(c.slots_[l])] = nullptr;
        c.slots_[l] = -1;
        listsDirty_ = true;
    }
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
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
        try {
            c->Start();
        } catch (const std::exception& e) {
            Log::Error(std::string(c->typeName()) + ".Start threw: " + e.what());
        }
        if (c->running_) AddToLists(*c);
    }
    startQueue_.clear();
}

void Engine::Activate(Component& c) {
    if (c.gameObject_->isTemplate()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.running_ && c.gameObject_->activeInHierarchy() && !c.destroyPending_) {
        c.running_ = true;
        c.OnEnable();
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
    c.OnDisable();
}

void Engine::WakeTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (std::size_t i = 0; i < root.components_.size(); ++i) Activate(*root.components_[i]);
    const auto children = root.transform_.children_;  // a hook may re-parent
    for (Transform* child : children) WakeTree(child->gameObject());
}

void Engine::ActivationChanged(GameObject& root, bool wasActive) {
    const bool active = root.activeInHierarchy();
    if (active == wasActive) return;
    if (active) {
        WakeTree(root);
        return;
    }
    // Deactivate the whole subtree: routines stop, contacts end silently (colliders' OnDisable).
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            routines_.StopAll(c);
            Deactivate(c);
        }
        for (Transform* child : go->transform_.children_)
            if (child->gameObject().activeSelf()) stack.push_back(&child->gameObject());
    }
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

GameObject& Engine::CopyTree(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject& copy = NewObject(original.name(), parent, false);
    map.Add(original, copy);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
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
    for (Transform* child : original.transform_.children_) CopyTree(child->gameObject(), &copy.transform_, map);
    return copy;
}

GameObject& Engine::InstantiateTree(const GameObject& original, Transform* parent) {
    CloneMap map;
    GameObject& root = CopyTree(original, parent, map);
    root.setName(original.name() + "(Clone)");
    if (!parent) {
        root.transform_.localPosition_ = original.transform_.position();
        root.transform_.localRotation_ = original.transform_.rotation();
        root.transform_.localScale_ = original.transform_.lossyScale();
    }
    root.transform_.MarkDirty();
    // References are remapped before any hook of the copy runs.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (auto& c : go->components_) c->RemapReferences(map);
        for (Transform* child : go->transform_.children_) stack.push_back(&child->gameObject());
    }
    WakeTree(root);
    return root;
}

void Engine::QueueDestroy(Object& target) {
    if (target.destroyPending_ || !target.alive()) return;
    target.destroyPending_ = true;
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        // Children are pending too: they report destroyPending until the flush.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroyPending_ = true;
            for (Transform* child : g->transform_.children_) stack.push_back(&child->gameObject());
        }
    }
    destroyQueue_.emplace_back(&target);
}

void Engine::SetSceneHandle(GameObject& root, int handle) {
    root.sceneHandle_ = handle;
    for (Transform* child : root.transform_.children_) SetSceneHandle(child->gameObject(), handle);
}

void Engine::DestroyComponentNow(Component& c) {
    routines_.StopAll(c);
    Deactivate(c);
    if (c.awoken_) {
        c.awoken_ = false;
        try {
            c.OnDestroy();
        } catch (const std::exception& e) {
            Log::Error(std::string(c.typeName()) + ".OnDestroy threw: " + e.what());
        }
    }
    c.markDead();
}

void Engine::DestroyNow(GameObject& object) {
    if (!object.alive()) return;
    // Children go first, so a parent's OnDestroy still finds its own components but no half-torn child.
    const auto children = object.transform_.children_;
    for (Transform* child : children) DestroyNow(child->gameObject());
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
            DestroyComponentNow(*c);
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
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
        try {
            switch (phase) {
                case TriggerPhase::Enter: c.OnTriggerEnter(other); break;
                case TriggerPhase::Stay: c.OnTriggerStay(other); break;
                case TriggerPhase::Exit: c.OnTriggerExit(other); break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string(c.typeName()) + " trigger hook threw: " + e.what());
        }
    }
}

}  // namespace engine
