#pragma once
// Owners of OpenGL object names (buffers, vertex arrays, textures), deleted with their owner, and
// the stream buffer that takes each frame's vertices. All need the backend's context current.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

enum class GlKind { Buffer, VertexArray, Texture };

/// One GL object of a kind, made on construction and deleted on destruction; moves, never copies.
template <GlKind Kind>
class GlName {
public:
    GlName();
    ~GlName();
    GlName(GlName&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    GlName& operator=(GlName&& other) noexcept;
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

using GlBuffer = GlName<GlKind::Buffer>;
using GlVertexArray = GlName<GlKind::VertexArray>;
using GlTexture = GlName<GlKind::Texture>;

/// A buffer refilled every frame: its storage grows to the largest upload seen and is orphaned
/// before each upload, so the driver never waits for the previous frame's draws.
class GlStreamBuffer {
public:
    explicit GlStreamBuffer(GLenum target = GL_ARRAY_BUFFER) : target_(target) {}
    /// Binds the buffer and replaces its contents with `bytes` bytes of `data`.
    void Upload(const void* data, std::size_t bytes);
    GLuint id() const { return buffer_.id(); }

private:
    GLenum target_;
    GlBuffer buffer_;
    std::size_t capacity_ = 0;
};

/// Indices of quads drawn as two triangles each (0 1 2, 0 2 3, then the next four vertices),
/// shared by every vertex array of quads; grows to the most quads drawn at once.
class GlQuadIndices {
public:
    /// Binds the indices to the bound vertex array (so bind that first), with room for `quads`.
    void Bind(std::size_t quads);

private:
    GlBuffer buffer_;
    std::size_t quads_ = 0;
    std::vector<std::uint32_t> staging_;
};

}  // namespace engine::gl
