#pragma once
// ScreenTemplates: every screen of the game is an object template in the shipped data, one file per
// screen family (prefabs/screens/<Family>.prefab.json): the layout, the presenters and the
// references between their parts (by path), read by the template reader as the track's templates
// are. A scene builder copies a family into its scene (or under a template of its own) and then
// gives the presenters what only code knows: objects outside the screens, the theme's colours.
// Families: GameplayScreens (the level's HUD, pause, revive, reward wheel and result screens),
// LoadingScreens (the loading text and the on-screen messages), LoadingCover (the cover that hides
// scene switches).
// The file is read when a scene is built (a few kilobytes, as the themes are); a missing or bad file
// is an error naming it.
// Does not: keep the templates between builds, lay out or draw (engine/render does).

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr::scenes {

/// Copies the screen family `family` under `parent` (a template's part), or into the active scene
/// when `parent` is null. `prepare` may set what the presenters need from outside the screens on
/// the read template before it is copied (and, in a scene, woken). The copy keeps the family's
/// root name.
engine::GameObject& CopyScreens(std::string_view family, engine::Transform* parent,
                                const std::function<void(engine::GameObject&)>& prepare = {});

/// The component T on the part `path` of a copied family; an error naming both when it is missing.
template <class T>
T& ScreenPart(engine::GameObject& screens, std::string_view path) {
    engine::Transform* part = path.empty() ? &screens.transform() : screens.transform().Find(path);
    T* found = part ? part->gameObject().template GetComponent<T>() : nullptr;
    if (!found)
        throw std::runtime_error("the screens \"" + screens.name() + "\" have no " + std::string(T::kTypeName) +
                                 " at \"" + std::string(path) + "\"");
    return *found;
}

}  // namespace rr::scenes
