#include "game/ui/character/SelectCharacterViewController.h"

// Placeholder bodies so that the home screen builds before the character screen lands; replaced whole.
namespace rr {

void SelectCharacterViewController::Show() {}
void SelectCharacterViewController::Hide() {}

}  // namespace rr
