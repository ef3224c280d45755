#include "game/ui/home/HomeCharacterPresenter.h"

#include "game/data/CharacterContent.h"

// Placeholder body so that the character screen builds before the home character lands; replaced whole.
namespace rr {

void HomeCharacterPresenter::SwapCharacter(std::shared_ptr<const CharacterContent>) {}

}  // namespace rr
