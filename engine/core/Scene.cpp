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
    const Scene previous = active_;
    if (previous.IsValid()) {
        for (GameObject* root : GetRootGameObjects(previous)) engine_->DestroyNow(*root);
        engine_->FlushDestroyQueue();
        sceneUnloaded.Invoke(previous);
    }
    active_ = Scene{name, nextHandle_++};
    builders_.at(name)();
    activeSceneChanged.Invoke(previous, active_);
    sceneLoaded.Invoke(active_);
}

}  // namespace engine
