/*
 * Holds the GLSL 3.30 sources for the sky, meshes, world quads and user interface. Each vertex
 * stage passes values to a fragment stage by matching names, and colours leave the fragment stages
 * with alpha already multiplied in. The attribute locations must agree with those the C++ code
 * enables. Uniforms are looked up by name, so renaming one only here yields location -1, and GL
 * silently ignores values set there.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl::shaders {

// The corners come from gl_VertexID, so no vertex buffer is needed. vHeight is 0, 0 and 2 at the
// corners, which makes it 0 at the bottom edge of the screen and 1 at the top.
const char* const kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    // One triangle covering the screen: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
uniform vec3 uTop;
uniform vec3 uBottom;
in float vHeight;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

// For a scale of (2, 1, 1) the cofactor matrix has the diagonal (1, 2, 2), so the normal (1, 1, 0)
// becomes (1, 2, 0) and stays perpendicular to the stretched surface. Its length changes, so the
// fragment stage has to normalize it.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals go through the cofactor matrix (the inverse transpose times the determinant), right
    // under non-uniform scale; the determinant's sign keeps mirrored normals pointing out.
    vec3 a = aModel0.xyz;
    vec3 b = aModel1.xyz;
    vec3 c = aModel2.xyz;
    mat3 cofactor = mat3(cross(b, c), cross(c, a), cross(a, b));
    vNormal = cofactor * aNormal * sign(dot(a, cross(b, c)));
    vWorld = world.xyz;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * world;
}
)";

// An emission of 1 shows the plain colour without lighting, but fog still covers it because it is
// mixed in afterwards. With fog from 10 to 50, a point 30 away keeps (50 - 30) / 40 = half its
// colour; the 1e-4 floor avoids a division by zero when start and end are equal.
const char* const kMeshFragment = R"(#version 330 core
uniform vec3 uCameraPosition;
uniform vec3 uToLight;     // unit vector toward the sun
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogRange;    // start, end, 1 when fog is on
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float sun = max(dot(n, uToLight), 0.0);
    // Hemisphere: faces turned up get the sky's share of the ambient, faces turned down less but
    // some of the sun bounced off the ground, so the undersides keep their colour.
    float up = 0.5 + 0.5 * n.y;
    vec3 ambient = uAmbient * mix(0.7, 1.1, up) + uLightColor * (0.12 * (1.0 - up));
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.22;
    vec3 lit = vColor.rgb * (ambient + uLightColor * (0.75 * sun)) + rim * mix(vColor.rgb, uLightColor, 0.5);
    vec3 rgb = mix(lit, vColor.rgb, clamp(vEmission, 0.0, 1.0));
    if (uFogRange.z > 0.5) {
        float away = distance(uCameraPosition, vWorld);
        float visible = clamp((uFogRange.y - away) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        rgb = mix(uFogColor, rgb, visible);
    }
    outColor = vec4(rgb * vColor.a, vColor.a);
}
)";

// Positions are already in world space, so there is no model matrix. The outputs match the inputs
// of both the sprite and the billboard fragment stage; the distance is taken at the vertices and
// interpolated across the quad.
const char* const kWorldQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vDistance = distance(uCameraPosition, aPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 c = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;  // the picture's rows run from the top
    if (uFogRange.z > 0.5) {
        float visible = clamp((uFogRange.y - vDistance) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(uFogColor * c.a, c.rgb, visible);
    }
    outColor = c;
}
)";

// The falloff is a smoothstep from 1 at the centre through 0.5 halfway to 0 at the rim. The quad's
// corners lie about 1.41 from the centre and clamp to 0, so the square shows as a round spot.
const char* const kBillboardFragment = R"(#version 330 core
uniform vec3 uFogColor;
uniform vec3 uFogRange;
uniform float uAdditive;
in vec2 vUv;  // -1 to 1 across the spot
in vec4 vColor;
in float vDistance;
layout(location = 0) out vec4 outColor;
void main() {
    float edge = clamp(1.0 - length(vUv), 0.0, 1.0);
    vec4 c = vColor * (edge * edge * (3.0 - 2.0 * edge));
    if (uFogRange.z > 0.5) {
        float visible = clamp((uFogRange.y - vDistance) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        // Added light fades out in the fog; blended spots take the fog's colour.
        c.rgb = uAdditive > 0.5 ? c.rgb * visible : mix(uFogColor * c.a, c.rgb, visible);
    }
    outColor = c;
}
)";

// Maps pixels to clip space: in a viewport 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5. vFill
// is flat so that each pixel compares against the same exact value.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // drawable pixels, origin at the bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in float aFill;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out float vFill;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// atan(d.x, d.y) measures from the upward axis, growing to the right: the right edge's middle
// gives 0.25, and the left's gives -0.25, raised to 0.75. At a fill of 0.5 the right half stays
// and the left is discarded. A fill of 1 or more skips the test and draws the whole quad.
const char* const kUiFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in float vFill;
layout(location = 0) out vec4 outColor;
void main() {
    if (vFill < 1.0) {
        // The part swept clockwise from the top centre by vFill of a turn.
        vec2 d = vLocal - vec2(0.5);
        float turn = atan(d.x, d.y) / 6.28318530718;
        if (turn < 0.0) turn += 1.0;
        if (vFill <= 0.0 || turn > vFill) discard;
    }
    outColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
}
)";

}  // namespace engine::gl::shaders
