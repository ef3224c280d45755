#pragma once
// The characters' avatars (folder "characteravatar"): a 256 x 256 round badge per character in its
// runner's colours (RunnerLooks.h): a body-coloured face in a rim of the limbs' colour, eyes and a
// smile, and an accent of its own so that no two characters look alike. The avatars are shown as
// they are, never tinted.

#include "tools/art/RunnerLooks.h"
#include "tools/art/SpriteArt.h"

#include <string_view>
#include <vector>

namespace rr::tool {

/// What sets a character's badge apart.
enum class Accent { HairTuft, PointedEars, Cap, Flower, Visor, RoundEars, Headband, Antenna };

/// The accent of a character: the shipped characters each have their own; any other gets one by
/// its characterID.
Accent AccentFor(const RunnerLook& look);
std::string_view AccentName(Accent accent);

/// The avatar of every character, in the order given.
std::vector<SpriteArt> AvatarSprites(const std::vector<RunnerLook>& looks);

}  // namespace rr::tool
