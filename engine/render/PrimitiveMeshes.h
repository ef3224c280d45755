#pragma once
// The primitive shapes, made once on first use and shared read-only by every renderer that shows
// one (safe to read from any thread once made). All are centred at the origin:
//   Box         unit cube, flat faces
//   RoundedBox  unit cube whose four vertical edges (along y) are rounded, radius kRoundedBoxRadius
//   Sphere      diameter 1
//   Tube        cylinder of diameter 1 along z, length 1, with flat end caps
//   Quad        1 x 1 in the xy plane, facing -z, with uvs (a sprite's quad)

#include "engine/render/Mesh.h"

#include <cstdint>

namespace engine {

enum class PrimitiveType : std::uint8_t { None, Box, RoundedBox, Sphere, Tube, Quad };

/// Radius of a RoundedBox's rounded edges, in its unit size.
inline constexpr float kRoundedBoxRadius = 0.125f;

/// The shared mesh of a primitive; null for None.
const Mesh* PrimitiveMesh(PrimitiveType type);

}  // namespace engine
