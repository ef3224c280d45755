#pragma once
// SelectCharacterViewController: the character selection screen: a grid of the character catalogue
// (CollectionViewController) over the home screen, shown by the home header's character button and
// hidden by its close button; it hides itself when made.
// Does not: buy or swap characters (its cells do, CharacterCell).

#include "game/core/SingletonMono.h"

namespace rr {

class SelectCharacterViewController : public SingletonMono<SelectCharacterViewController> {
    RR_COMPONENT(SelectCharacterViewController)
public:
    /// Shows the screen at once.
    void Show();
    /// Hides the screen at once.
    void Hide();
};

}  // namespace rr
