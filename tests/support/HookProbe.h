#pragma once
// HookProbe: a component that writes every hook it hears as "tag:Hook" into a shared list, and can
// run a test's action inside any hook (to destroy, deactivate or add things at that moment).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

using HookJournal = std::vector<std::string>;

class HookProbe : public engine::Component {
    RR_COMPONENT(HookProbe)
public:
    HookProbe(std::string tag, HookJournal* journal) : tag(std::move(tag)), journal(journal) {}

    std::string tag;
    HookJournal* journal;
    /// Hook name ("Update", "OnDestroy", ...) to what runs inside it, after the line is written.
    std::map<std::string, std::function<void(HookProbe&)>> actions;

protected:
    void Awake() override { Hear("Awake"); }
    void OnEnable() override { Hear("OnEnable"); }
    void Start() override { Hear("Start"); }
    void Update() override { Hear("Update"); }
    void FixedUpdate() override { Hear("FixedUpdate"); }
    void LateUpdate() override { Hear("LateUpdate"); }
    void OnDisable() override { Hear("OnDisable"); }
    void OnDestroy() override { Hear("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Hear(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Hear("Quit"); }

private:
    void Hear(const char* hook) {
        if (journal) journal->push_back(tag + ":" + hook);
        if (auto it = actions.find(hook); it != actions.end() && it->second) it->second(*this);
    }
};

}  // namespace rr::test
