#pragma once
// The GLSL 3.30 sources of the backend's programs. Every fragment shader writes premultiplied
// alpha (colour times alpha, alpha); textures are stored premultiplied, so blending is always
// "one, one minus source alpha" (additive: "one, one").
//   Sky        full-screen triangle, vertical gradient
//   Mesh       instanced: per-instance model matrix, colour, emission; sun, hemisphere, rim, fog
//   Sprite     world quads, textured and fogged
//   Billboard  world quads, a soft round spot made in the shader, fogged
//   Ui         screen quads in drawable pixels, textured and tinted, with the radial fill

namespace engine::gl::shaders {

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kWorldQuadVertex;  ///< shared by sprites and billboards
extern const char* const kSpriteFragment;
extern const char* const kBillboardFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Vertex attribute locations the sources and the backend's vertex arrays agree on.
namespace attr {
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;  ///< meshes
inline constexpr unsigned kUv = 1;      ///< quads
inline constexpr unsigned kColor = 2;   ///< quads
inline constexpr unsigned kLocal = 3;   ///< UI: the corner's place in its quad, (0, 0) to (1, 1)
inline constexpr unsigned kFill = 4;    ///< UI: fill amount, a turn; 2 when there is no fill
inline constexpr unsigned kModel = 2;   ///< meshes: four columns, 2 to 5
inline constexpr unsigned kInstanceColor = 6;
inline constexpr unsigned kEmission = 7;
}  // namespace attr

}  // namespace engine::gl::shaders
