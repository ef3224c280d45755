#pragma once
// GlProgram: a linked vertex and fragment shader pair, deleted with its owner. Build reports a
// compile or link failure with the program's name, the stage and the driver's log.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the reason in `error` (the program stays empty).
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
    /// A uniform's location; -1 when the shader has none of that name (or the compiler dropped it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace engine::gl
