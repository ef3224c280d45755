/*
 * Each difficulty starts from the LevelStyle defaults and overwrites just the values its case
 * names, so whatever a case leaves out, such as roundedChance, keeps its default.
 */
#include "tools/level/LevelStyle.h"

namespace rr::level {

LevelStyle StyleFor(Veltrano::Data::Difficulty difficulty) {
    using Veltrano::Data::Difficulty;
    LevelStyle style;
    switch (difficulty) {
        case Difficulty::SuperEasy:  // no walls and nothing that moves
            style.twistChance = 0.3;
            style.slopeChance = 0.2;
            style.movingChance = 0.0;
            style.wallChance = 0.0;
            break;
        case Difficulty::Easy:  // walls on most long runs: they are the only thing to dodge
            // The other chances stay at their defaults: twist 0.5, slope 0.35 and moving 0.2.
            // Changing a default in the struct therefore changes Easy too.
            style.wallChance = 0.6;
            break;
        case Difficulty::Normal:
            style.twistChance = 0.6;
            style.slopeChance = 0.4;
            style.movingChance = 0.3;
            style.wallChance = 0.35;
            break;
        case Difficulty::Advanced:  // keys 96-102: seven lanes
            style.laneCount = 7;
            style.twistChance = 0.6;
            style.slopeChance = 0.45;
            style.movingChance = 0.35;
            style.wallChance = 0.4;
            style.minWallSpacing = 3.0f;
            break;
        case Difficulty::SuperHard:
        // Sharing the SuperHard values gives NUM_TYPE a complete style. The switch has no default
        // label, so a number outside the enum would return the plain defaults.
        case Difficulty::NUM_TYPE:
            style.twistChance = 0.7;
            style.slopeChance = 0.5;
            style.movingChance = 0.4;
            style.wallChance = 0.5;
            style.minWallSpacing = 3.0f;
            break;
    }
    return style;
}

}  // namespace rr::level
