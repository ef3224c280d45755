#pragma once
// UiTaps: a test's finger on the user interface. Finds elements by object path ("RootName/Child/
// Grandchild", from a canvas root's name), works out where they show on the screen, and taps or
// drags there through the scripted input and a real UiInput, as a player's finger would: a tap
// reaches a button only if nothing lies over it and it takes taps.
// Does not: call Button::Click() (that would skip the hit test the player meets).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr::test {

class UiTaps {
public:
    UiTaps(engine::Engine& engine, engine::ScriptedInput& input) : engine_(engine), input_(input), ui_(engine) {}

    /// The active element at `path`, or null.
    engine::GameObject* Find(std::string_view path) const {
        const std::size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        std::vector<engine::GameObject*> roots;
        engine::FindCanvasRoots(engine_, roots);
        for (engine::GameObject* root : roots) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            if (engine::Transform* found = root->transform().Find(path.substr(slash + 1)))
                if (found->gameObject().activeInHierarchy()) return &found->gameObject();
        }
        return nullptr;
    }
    engine::GameObject& Get(std::string_view path) const {
        engine::GameObject* found = Find(path);
        if (!found) throw std::runtime_error("no active element at \"" + std::string(path) + "\"");
        return *found;
    }

    /// The window pixel at the centre of the element as it shows now; (-1, -1) when it is not shown.
    glm::vec2 PixelOf(const engine::GameObject& object) const {
        std::vector<engine::GameObject*> roots;
        engine::FindCanvasRoots(engine_, roots);
        glm::vec2 centre{-1.0f};
        bool found = false;
        engine::WalkCanvas(roots, [&](const engine::UiElement& element) {
            if (element.object == &object) {
                centre = element.Place((element.rect.min + element.rect.max) * 0.5f);
                found = true;
            }
            return true;
        });
        if (!found) return glm::vec2(-1.0f);
        return engine::CanvasMapping::Current(engine_).ToScreen(centre);
    }

    /// The button a tap at the element's centre would press now (null: none, or covered).
    engine::Button* ButtonUnder(const engine::GameObject& object) { return ui_.ButtonAt(PixelOf(object)); }

    /// Waits (at most maxFrames) until a tap on the element's centre reaches the element's own button,
    /// then taps it (down, a frame, up, a frame). False when it never became tappable.
    bool Tap(std::string_view path, int maxFrames = 600) {
        for (int frame = 0; frame <= maxFrames; ++frame) {
            engine::GameObject* object = Find(path);
            engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
            if (button && ButtonUnder(*object) == button) {
                TapAt(PixelOf(*object));
                return true;
            }
            engine_.RunFrame();
        }
        ADD_FAILURE() << "the button at \"" << path << "\" never took a tap";
        return false;
    }
    void TapAt(glm::vec2 pixel) {
        input_.TouchDown(0, pixel);
        engine_.RunFrame();
        input_.TouchUp(0);
        engine_.RunFrame();
    }
    /// A finger drag from `from` to `to` (window pixels) over `frames` frames, then lifted.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 20) {
        input_.TouchDown(0, from);
        engine_.RunFrame();
        for (int i = 1; i <= frames; ++i) {
            input_.TouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            engine_.RunFrame();
        }
        input_.TouchUp(0);
        engine_.RunFrame();
    }

    engine::UiInput& ui() { return ui_; }

private:
    engine::Engine& engine_;
    engine::ScriptedInput& input_;
    engine::UiInput ui_;
};

}  // namespace rr::test
