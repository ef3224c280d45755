#pragma once
// HomeCharacterPresenter: the current character standing on the home screen, dancing random clips
// one after another. Each character's object is made once (from its runner template, with every
// gameplay part switched off but the dance) and kept for when it is chosen again.
// Does not: choose the character (the character screen does) or store the choice.

#include "game/core/SingletonMono.h"

#include <memory>

namespace rr {

class CharacterContent;

class HomeCharacterPresenter : public SingletonMono<HomeCharacterPresenter> {
    RR_COMPONENT(HomeCharacterPresenter)
public:
    /// Shows `character` in place of the one on display (nothing changes when it is the same one).
    void SwapCharacter(std::shared_ptr<const CharacterContent> character);
};

}  // namespace rr
