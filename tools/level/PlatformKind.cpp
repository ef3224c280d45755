/*
 * Maps platform kinds to object template names and surface types, and finds a kind again from its
 * template name by trying TemplateName on each entry of kAllPlatformKinds.
 */
#include "tools/level/PlatformKind.h"

#include "game/gameplay/MapElementNames.h"

namespace rr::level {

std::string_view TemplateName(PlatformKind kind) {
    namespace names = MapElementNames;
    switch (kind) {
        case PlatformKind::Flat: return names::kFlatPlatform;
        case PlatformKind::Rounded: return names::kRoundedPlatform;
        case PlatformKind::Twisted: return names::kTwistedPlatform;
        case PlatformKind::Moving: return names::kMovingPlatform;
        case PlatformKind::SlopeLeft: return names::kSlopeLeftPlatform;
        case PlatformKind::SlopeRight: return names::kSlopeRightPlatform;
    }
    // Reached just for a value outside the enum.
    return names::kFlatPlatform;
}

PlatformType SurfaceType(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Twisted: return PlatformType::Twist;
        case PlatformKind::SlopeLeft: return PlatformType::SlopLeft;
        case PlatformKind::SlopeRight: return PlatformType::SlopRight;
        // Flat, Rounded and Moving share Bot, so a surface type alone can't be turned back into a
        // kind.
        default: return PlatformType::Bot;
    }
}

std::optional<PlatformKind> KindOfTemplate(std::string_view templateName) {
    for (PlatformKind kind : kAllPlatformKinds)
        if (TemplateName(kind) == templateName) return kind;
    return std::nullopt;
}

}  // namespace rr::level
