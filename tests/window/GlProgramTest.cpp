// A shader that does not compile or link is a clear error naming the program and the stage, with
// the driver's own words, and leaves no program behind.

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "tests/window/GlTestWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;

class GlProgramTest : public rr::test::GlTest {};

TEST_F(GlProgramTest, CompileAndLinkFailuresSayWhereAndWhy) {
    const char* broken = "#version 330 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\n";
    // The sky's vertex shader writes a float vHeight; this one reads it as a vector.
    const char* mismatched =
        "#version 330 core\nin vec3 vHeight;\nout vec4 c;\nvoid main() { c = vec4(vHeight, 1.0); }\n";
    struct Case {
        const char* vertex;
        const char* fragment;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases{
        {engine::gl::shaders::kSkyVertex,
         broken,
         {"shader program 'test': the fragment shader does not compile: ", "undefinedThing"}},
        {broken, engine::gl::shaders::kSkyFragment, {"the vertex shader does not compile"}},
        {engine::gl::shaders::kSkyVertex, mismatched, {"shader program 'test' does not link: ", "vHeight"}},
    };
    window_->MakeCurrent();
    for (const Case& c : cases) {
        engine::gl::GlProgram program;
        std::string error;
        EXPECT_FALSE(program.Build("test", c.vertex, c.fragment, error));
        for (const std::string& part : c.says) EXPECT_THAT(error, HasSubstr(part));
        EXPECT_EQ(program.id(), 0u);
    }
    engine::gl::GlProgram sky;
    std::string error;
    EXPECT_TRUE(sky.Build("sky", engine::gl::shaders::kSkyVertex, engine::gl::shaders::kSkyFragment, error)) << error;
    EXPECT_NE(sky.id(), 0u);
}

}  // namespace
