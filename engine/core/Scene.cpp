/*
 * Switches between scenes by name: the old scene's root objects are destroyed, then the registered
 * builder makes the new ones. LoadScene does this at once when no frame or switch is running;
 * otherwise it queues a request, as LoadSceneAsync does for a registered name. ProcessPending
 * later works through the queue in order, one full switch per request. Roots are matched to a
 * scene by handle, so a root with another handle is left alone.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::LoadSceneAsync(const std::string& name, std::function<void()> onCompleted) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    pending_.push_back({name, std::move(onCompleted)});
}

void SceneManager::ReloadActiveScene(std::function<void()> onCompleted) {
    LoadSceneAsync(active_.name, std::move(onCompleted));
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return false;
    }
    if (engine_->inFrame_ || switching_) {
        // Tearing the scene down under a running hook would free the hook's own object.
        Log::Warning("LoadScene('" + name + "') during a frame: the scene is switched at the start of the next frame.");
        pending_.push_back({name, {}});
        return true;
    }
    Switch(name);
    return true;
}

std::vector<GameObject*> SceneManager::GetRootGameObjects(const Scene& scene) const {
    std::vector<GameObject*> roots;
    for (const auto& object : engine_->objects())
        if (object->alive() && !object->transform().parent() && object->sceneHandle() == scene.handle)
            roots.push_back(object.get());
    return roots;
}

void SceneManager::ProcessPending() {
    // Requests made while switching (a builder asking for another scene) wait for the next frame.
    std::vector<Request> requests;
    requests.swap(pending_);
    for (Request& request : requests) {
        Switch(request.name);
        if (request.onCompleted) request.onCompleted();
    }
}

void SceneManager::Switch(const std::string& name) {
    switching_ = true;
    // A copy, since active_ is overwritten below while activeSceneChanged still needs the old
    // scene.
    const Scene previous = active_;
    if (previous.IsValid()) {
        // OnDestroy may make objects in the scene being unloaded; a later pass takes them too.
        for (int pass = 0; pass < 8; ++pass) {
            const std::vector<GameObject*> roots = GetRootGameObjects(previous);
            if (roots.empty()) break;
            for (GameObject* root : roots) engine_->DestroyNow(*root);
            engine_->FlushDestroyQueue();
        }
        sceneUnloaded.Invoke(previous);
    }
    // Each load takes a fresh handle, so reloading the same name gives a scene that compares
    // unequal to the old one. It is set before the builder runs, so activeScene() already reports
    // the new scene there.
    active_ = Scene{name, nextHandle_++};
    builders_.at(name)();
    activeSceneChanged.Invoke(previous, active_);
    sceneLoaded.Invoke(active_);
    switching_ = false;
}

}  // namespace engine
