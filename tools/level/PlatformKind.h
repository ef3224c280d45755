#pragma once
// The kinds of platform a level uses, each with its object template (the shipped names of
// MapElementNames) and the surface type the runner reads from a platform's first note.

#include "game/song/NoteData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rr::level {

enum class PlatformKind : std::uint8_t { Flat, Rounded, Twisted, Moving, SlopeLeft, SlopeRight };

inline constexpr std::array<PlatformKind, 6> kAllPlatformKinds = {PlatformKind::Flat,    PlatformKind::Rounded,
                                                                  PlatformKind::Twisted, PlatformKind::Moving,
                                                                  PlatformKind::SlopeLeft, PlatformKind::SlopeRight};

/// The kind's object template name.
std::string_view TemplateName(PlatformKind kind);
/// The surface type the kind's notes carry: Twist, SlopLeft, SlopRight or Bot.
PlatformType SurfaceType(PlatformKind kind);
/// The kind whose template has this name (exact); nothing for a name no kind uses.
std::optional<PlatformKind> KindOfTemplate(std::string_view templateName);

/// Slopes: a jump between two of them uses the stronger gravity.
inline bool IsSlope(PlatformType type) { return type == PlatformType::SlopLeft || type == PlatformType::SlopRight; }

}  // namespace rr::level
