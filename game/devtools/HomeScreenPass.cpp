/*
 * Gets an unattended run from the home screen into the level by tapping the play button as a
 * finger would. PlayCurrentSong asks FindButton before each frame until there is a pixel to tap,
 * taps once through the shared TapOverInput, then runs frames until the gameplay scene is active.
 * FindButton changes nothing in the scene and gives a reason when no tap can land; the last reason
 * becomes error() if time runs out.
 */
#include "game/devtools/HomeScreenPass.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiInput.h"
#include "game/app/SceneName.h"
#include "game/devtools/TapOverInput.h"
#include "game/scenes/HomeSceneNames.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

namespace rr {

// The play button as the home screen shows it now: where a tap would go, or why none can.
struct HomeScreenPass::Target {
    // Null while no tap can land; problem then says why, and pixel is not to be used.
    engine::Button* button = nullptr;
    glm::vec2 pixel{0.0f};
    std::string problem;
};

HomeScreenPass::HomeScreenPass(engine::Engine& engine, TapOverInput& input, engine::UiInput* ui)
    : engine_(engine), input_(input), ui_(ui) {
    if (!ui_) {
        // ui_ is the pointer used everywhere; ownUi_ only owns the object when the caller gave
        // none.
        ownUi_ = std::make_unique<engine::UiInput>(engine_);
        ui_ = ownUi_.get();
    }
}

// Defined here, not in the header, because there UiInput is only declared and unique_ptr needs the
// full type to delete it.
HomeScreenPass::~HomeScreenPass() = default;

HomeScreenPass::Target HomeScreenPass::FindButton() {
    Target target;
    std::vector<engine::GameObject*> roots;
    engine::FindCanvasRoots(engine_, roots);
    engine::GameObject* canvas = nullptr;
    for (engine::GameObject* root : roots)
        if (root->name() == scenes::kHomeCanvasName) canvas = root;
    if (!canvas) {
        target.problem = fmt::format("the home screen shows no \"{}\" canvas", scenes::kHomeCanvasName);
        return target;
    }
    // Active elements only, as drawn: a hidden button is not there to be tapped.
    bool found = false;
    // The match is copied out of the walk, because it is used after the callback has returned. The
    // test on found keeps the first match.
    engine::UiElement element;
    engine::GameObject* const only[] = {canvas};
    engine::WalkCanvas(only, [&](const engine::UiElement& e) {
        if (!found && e.object->name() == scenes::kPlayCurrentSongButtonName) {
            element = e;
            found = true;
        }
        return !found;
    });
    if (!found) {
        target.problem = fmt::format("the home screen has no \"{}\" under \"{}\": nothing there plays the current song",
                                     scenes::kPlayCurrentSongButtonName, scenes::kHomeCanvasName);
        return target;
    }
    auto* button = element.object->GetComponent<engine::Button>();
    if (!button) {
        target.problem = fmt::format("the home screen's \"{}\" is not a button", scenes::kPlayCurrentSongButtonName);
        return target;
    }
    // The middle of the element's own rectangle, put through its placement to a canvas point and
    // then through the mapping for the present screen size to a pixel. Both are worked out afresh
    // on each call, so a moved button or a resized window is followed.
    const glm::vec2 centre = element.Place((element.rect.min + element.rect.max) * 0.5f);
    const glm::ivec2 screen{engine_.input().screenWidth(), engine_.input().screenHeight()};
    target.pixel = engine::CanvasMapping::ForScreen(screen).ToScreen(centre);
    // The hit test has to return this very button: another one lying on top, or none at all, means
    // a tap would not reach it.
    if (ui_->ButtonAt(target.pixel) != button) {
        target.problem = fmt::format("the home screen's \"{}\" button never took a tap at its centre (covered, or not "
                                     "interactable)", scenes::kPlayCurrentSongButtonName);
        return target;
    }
    target.button = button;
    return target;
}

bool HomeScreenPass::PlayCurrentSong(const std::function<void()>& onTap) {
    const std::string level(ToString(SceneName::Gameplay));
    // The scene's name as text, to compare with the active scene below.
    const double giveUpAt = engine_.time().unscaledTime + kMaxSeconds;
    bool tapped = false;
    std::string waitingFor;
    while (engine_.time().unscaledTime < giveUpAt) {
        if (engine_.quitRequested()) {
            error_ = "the game quit on the home screen";
            return false;
        }
        // Looked for only until the tap is made. The pixel is used at once, before another frame
        // can move the button, and tapped stops a second tap while the level loads.
        if (!tapped) {
            const Target target = FindButton();
            if (target.button) {
                if (onTap) onTap();
                input_.Tap(target.pixel);
                tapped = true;
                waitingFor = fmt::format("the home screen's \"{}\" took the tap, but no level opened",
                                         scenes::kPlayCurrentSongButtonName);
            } else {
                waitingFor = target.problem;
            }
        }
        // As the start does: the asset reads started so far end before each frame, so a run on
        // the fixed frame clock takes the same frames every time.
        engine_.assets().WaitForWorkers();
        try {
            engine_.RunFrame();
        } catch (const std::exception& e) {
            error_ = std::string("the level could not open from the home screen: ") + e.what();
            return false;
        }
        // All three must hold: the tap was made, the input has finished it, and the level is
        // active. Testing after RunFrame means at least one frame has run since the tap was asked
        // for.
        if (tapped && !input_.tapping() && engine_.scenes().activeScene().name == level) return true;
    }
    // Holds the last thing waited for: the button's problem before the tap, or the level that did
    // not open after it.
    error_ = waitingFor;
    return false;
}

}  // namespace rr
