/*
 * Manages the lifetime of GL names and the storage of two growing buffers. A GlName holds one
 * name, with 0 meaning it was moved from; GlStreamBuffer and GlQuadIndices each own such a buffer
 * and enlarge it by at least doubling, so reallocation becomes rare.
 */
#include "engine/render/gl/GlObjects.h"

#include <algorithm>
#include <utility>

namespace engine::gl {

template <GlKind Kind>
GlName<Kind>::GlName() {
    if constexpr (Kind == GlKind::Buffer) glGenBuffers(1, &id_);
    if constexpr (Kind == GlKind::VertexArray) glGenVertexArrays(1, &id_);
    if constexpr (Kind == GlKind::Texture) glGenTextures(1, &id_);
}

template <GlKind Kind>
GlName<Kind>::~GlName() {
    if (id_ == 0) return;
    if constexpr (Kind == GlKind::Buffer) glDeleteBuffers(1, &id_);
    if constexpr (Kind == GlKind::VertexArray) glDeleteVertexArrays(1, &id_);
    if constexpr (Kind == GlKind::Texture) glDeleteTextures(1, &id_);
}

template <GlKind Kind>
GlName<Kind>& GlName<Kind>::operator=(GlName&& other) noexcept {
    // The old name ends up in `moved` and is deleted with it. Self-assignment works too: the name
    // goes to `moved` and the swap brings it back.
    GlName moved(std::move(other));
    std::swap(id_, moved.id_);
    return *this;
}

// The member templates are defined in this source file, so each kind used elsewhere must be
// instantiated here.
template class GlName<GlKind::Buffer>;
template class GlName<GlKind::VertexArray>;
template class GlName<GlKind::Texture>;

void GlStreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(target_, buffer_.id());
    // From a capacity of 1000, 1200 bytes grow it to 2000 and 5000 bytes to 5000.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);  // orphan
    if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlQuadIndices::Bind(std::size_t quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_.id());
    // The indices for fewer quads are a prefix of those already stored.
    if (quads <= quads_) return;
    quads_ = std::max<std::size_t>({quads, quads_ * 2, 256});
    staging_.resize(quads_ * 6);
    for (std::size_t q = 0; q < quads_; ++q) {
        const auto first = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(quad, quad + 6, staging_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(std::uint32_t)),
                 staging_.data(), GL_STATIC_DRAW);
}

}  // namespace engine::gl
