#pragma once
// Scenes: a scene is a set of root objects built by a registered builder function. Loading a scene
// by name replaces the active one; objects marked with DontDestroyOnLoad survive.

#include "engine/core/Event.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A scene as the notifications report it. An invalid scene (handle 0) stands for "none".
struct Scene {
    std::string name;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

/// Handle of the scene that holds the objects kept across switches.
inline constexpr int kDontDestroyOnLoadHandle = -1;

class Engine;

class SceneManager {
public:
    using Builder = std::function<void()>;

    explicit SceneManager(Engine& engine) : engine_(&engine) {}

    /// Makes a scene loadable by name; the builder creates its objects.
    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }

    /// Replaces the active scene at the start of the next frame, then calls onCompleted.
    /// An unknown name is logged as an error and nothing changes.
    void LoadSceneAsync(const std::string& name, std::function<void()> onCompleted = {});
    /// Loads the active scene again (asynchronously, like LoadSceneAsync).
    void ReloadActiveScene(std::function<void()> onCompleted = {});
    /// Replaces the active scene now, for start-up and tools. Called while a frame runs (or while a
    /// scene is being switched) it waits for the start of the next frame, as LoadSceneAsync does.
    bool LoadScene(const std::string& name);
    /// Whether a load waits for the start of the next frame.
    bool hasPendingLoad() const { return !pending_.empty(); }
    /// Drops the loads waiting for the next frame (their completions are never called), for tools
    /// that switch scenes themselves. Returns how many there were.
    std::size_t CancelPendingLoads() {
        const std::size_t count = pending_.size();
        pending_.clear();
        return count;
    }

    const Scene& activeScene() const { return active_; }
    std::vector<GameObject*> GetRootGameObjects(const Scene& scene) const;
    bool loadPending() const { return !pending_.empty(); }

    /// (previous, new); previous is invalid on the first load.
    Event<const Scene&, const Scene&> activeSceneChanged;
    /// Raised after the scene's objects are destroyed, before the next scene is built.
    Event<const Scene&> sceneUnloaded;
    Event<const Scene&> sceneLoaded;

private:
    friend class Engine;
    struct Request {
        std::string name;
        std::function<void()> onCompleted;
    };
    void ProcessPending();
    void Switch(const std::string& name);

    Engine* engine_;
    std::map<std::string, Builder> builders_;
    std::vector<Request> pending_;
    Scene active_;
    int nextHandle_ = 1;
    bool switching_ = false;
};

}  // namespace engine
