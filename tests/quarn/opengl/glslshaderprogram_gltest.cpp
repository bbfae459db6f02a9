/*
 * Draws quads with shader programs and reads pixels back, so a wrong uniform, matrix or stage
 * shows up as a wrong colour. GLSL and ARB assembly programs take the same path: load() creates
 * them, one of them creates a compilation, and setProgram() hands that compilation each program
 * with its uniforms before bind(). The fixture must have a display open first, because loading
 * already compiles in its OpenGL context. The failure tests provoke an exception and then check
 * which state is left behind.
 */
#include "quarn/opengl/glslshaderprogram.h"

#include <gtest/gtest.h>

#include <memory>

#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/io/parseexception.h"
#include "quarn/math/matrix.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/openglshaderprogram.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/quaddrawing.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::ShaderProgram;
using quarn::graphics::ShaderProgramCompilation;
using quarn::graphics::ShaderProgramRefPtr;
using quarn::graphics::UniformRefPtr;
using namespace quarn::graphics::uniforms;
using quarn::test::drawQuad;
using quarn::test::pixelAt;

// Moves the quad right by half the view: the left quarter stays black.
const char* GLSL_VERTEX = "uniform mat4 transform;\n"
                          "void main() { gl_Position = transform * gl_Vertex; gl_FrontColor = gl_Color; }\n";
// Both uniforms multiply the vertex colour, so a missing one changes the pixel. With tint green
// 0.5 and scale 0.5, full green becomes 0.25, which is about 64 of 255.
const char* GLSL_FRAGMENT = "uniform vec4 tint;\nuniform float scale;\n"
                            "void main() { gl_FragColor = gl_Color * tint * scale; }\n";

class ProgramTest : public test::GLDisplayTest
{
protected:
    // The type number picks the stage: vertex sources are passed with 0, fragment sources with 1.
    static ShaderProgramRefPtr load(std::uint32_t language, const char* source, std::int32_t type)
    {
        return ShaderProgram::loadFromString(language, source, type);
    }

    // Binds the two programs with their uniforms, draws and unbinds.
    static void drawWith(ShaderProgramCompilation& compilation, ShaderProgram* vertex,
                         const ShaderProgramCompilation::UniformList& vertexUniforms, ShaderProgram* fragment,
                         const ShaderProgramCompilation::UniformList& fragmentUniforms)
    {
        compilation.setProgram(vertex, vertexUniforms);
        compilation.setProgram(fragment, fragmentUniforms);
        // There is no link() call before this, so for GLSL programs bind() itself has to link
        // them. The quad has to be drawn before unbind(), while the programs are in force.
        compilation.bind(nullptr);
        drawQuad();
        compilation.unbind();
    }
};

// Clip space is 2 units wide, so 0.5 is a quarter of the 32-pixel view, or 8 columns. Column 2
// therefore lies outside the moved quad, and column SIZE - 2 inside it.
const quarn::math::Matrix SHIFT_RIGHT = quarn::math::Matrix::translationMatrix(0.5f, 0.0f, 0.0f);

TEST_F(ProgramTest, GLSLProgramsDrawWithTheirUniforms)
{
    ShaderProgramRefPtr vertex = load(ShaderProgram::LANGUAGE_GLSL, GLSL_VERTEX, 0);
    ShaderProgramRefPtr fragment = load(ShaderProgram::LANGUAGE_GLSL, GLSL_FRAGMENT, 1);
    // The factory returns the base type, so the cast proves that the language constant chose the
    // GLSL class. Other tests rely on this when they use static_cast.
    ASSERT_TRUE(dynamic_cast<GLSLShaderProgram*>(vertex.get()));
    // Either program can create the compilation, which then takes both; further down a fragment
    // program does it.
    std::unique_ptr<ShaderProgramCompilation> compilation(vertex->createCompilation());

    drawWith(*compilation, vertex.get(), {UniformRefPtr(new MatrixUniform(SHIFT_RIGHT, "transform"))},
             fragment.get(),
             {UniformRefPtr(new VectorUniform(quarn::math::Vector(1.0f, 0.5f, 1.0f, 1.0f), "tint")),
              UniformRefPtr(new FloatUniform(0.5f, "scale"))});

    EXPECT_EQ(pixelAt(2, SIZE / 2)[0], 0) << "the matrix moved the quad right";
    const quarn::test::Pixel lit = pixelAt(SIZE - 2, SIZE / 2);
    // Red is 1.0 * 1.0 * 0.5 * 255 = 127.5 and green 1.0 * 0.5 * 0.5 * 255 = 63.75. The tolerance
    // of 2 allows for rounding in the driver.
    EXPECT_NEAR(lit[0], 128, 2);
    EXPECT_NEAR(lit[1], 64, 2);
    EXPECT_NEAR(lit[2], 0, 2);
}

TEST_F(ProgramTest, GLSLProgramsOfLaterTypesAreFragmentShaders)
{
    // gl_FragColor exists in fragment shaders only.
    for (std::int32_t type : {1, 2}) {
        ShaderProgramRefPtr program =
            load(ShaderProgram::LANGUAGE_GLSL, "void main() { gl_FragColor = vec4(1.0); }\n", type);
        // OpenGL never uses 0 as the name of a shader object, so a non-zero name shows that one
        // was created for this type.
        EXPECT_NE(static_cast<GLSLShaderProgram*>(program.get())->getShader(), 0u) << type;
    }
}

TEST_F(ProgramTest, GLSLCompileErrorsCarryTheDriverLog)
{
    try {
        load(ShaderProgram::LANGUAGE_GLSL, "void main() { gl_Position = undeclared; }\n", 0);
        // FAIL() returns from the test after recording the failure, so the checks in the handler
        // run only for a real exception.
        FAIL() << "no exception";
    } catch (const quarn::io::ParseException& error) {
        // The wording of compile logs differs between drivers, so only the name of the unknown
        // variable is looked for.
        EXPECT_NE(error.getMessage().find("undeclared"), std::string::npos) << error.getMessage();
    }
}

TEST_F(ProgramTest, GLSLLinkFailureUnlinks)
{
    // A fragment shader without main compiles, but the program does not link.
    ShaderProgramRefPtr vertex = load(ShaderProgram::LANGUAGE_GLSL, GLSL_VERTEX, 0);
    ShaderProgramRefPtr fragment = load(ShaderProgram::LANGUAGE_GLSL, "vec4 helper() { return vec4(1.0); }\n", 1);
    std::unique_ptr<ShaderProgramCompilation> compilation(vertex->createCompilation());
    // Empty uniform lists keep uniform lookup out of this test, so that linking alone can fail.
    compilation->setProgram(vertex.get(), {});
    compilation->setProgram(fragment.get(), {});
    try {
        compilation->link();
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "glLinkProgram() failed!");
    }
    // The compilation must not count as linked after the exception, or a later bind could take the
    // broken program for a finished one.
    EXPECT_FALSE(compilation->isLinked());
}

TEST_F(ProgramTest, GLSLUniformMissingFromTheProgramStopsTheBind)
{
    ShaderProgramRefPtr fragment = load(ShaderProgram::LANGUAGE_GLSL, GLSL_FRAGMENT, 1);
    std::unique_ptr<ShaderProgramCompilation> compilation(fragment->createCompilation());
    // The name is looked up in the linked program. GLSL_FRAGMENT knows only tint and scale, so
    // "absent" cannot be found.
    compilation->setProgram(fragment.get(), {UniformRefPtr(new FloatUniform(1.0f, "absent"))});
    try {
        compilation->bind(nullptr);
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        // The program came from a string and has no file name, so the message calls it
        // 'CodeResource'.
        EXPECT_EQ(error.getMessage(), "OpenGL Error: Uniform 'absent' not found in 'CodeResource'!");
    }
    // Starting at -1 keeps an unanswered query from looking like the expected 0.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // 0 means that no program is current: a bind that throws must not leave its program in use for
    // later drawing.
    EXPECT_EQ(current, 0);
}

// Local parameter 0 scales the colour; 1 to 4 are the rows of the matrix.
const char* ARB_VERTEX = "!!ARBvp1.0\n"
                         "PARAM scale = program.local[0];\n"
                         "PARAM m[4] = { program.local[1..4] };\n"
                         "DP4 result.position.x, m[0], vertex.position;\n"
                         "DP4 result.position.y, m[1], vertex.position;\n"
                         "DP4 result.position.z, m[2], vertex.position;\n"
                         "DP4 result.position.w, m[3], vertex.position;\n"
                         "MUL result.color, vertex.color, scale.x;\n"
                         "END\n";
const char* ARB_FRAGMENT = "!!ARBfp1.0\n"
                           "MUL result.color, fragment.color, program.local[0];\n"
                           "END\n";

TEST_F(ProgramTest, ARBProgramsFillLocalParametersInUniformOrder)
{
    ShaderProgramRefPtr vertex = load(ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY, ARB_VERTEX, 0);
    ShaderProgramRefPtr fragment = load(ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY, ARB_FRAGMENT, 1);
    ASSERT_TRUE(dynamic_cast<OpenGLShaderProgram*>(vertex.get()));
    std::unique_ptr<ShaderProgramCompilation> compilation(vertex->createCompilation());

    // A float fills one local parameter and a matrix four, so the float lands in 0 and the matrix
    // rows in 1 to 4. Swapping the list entries would put a matrix row into scale. The name "tint"
    // appears nowhere in the fragment source, so position and not name connects the values.
    drawWith(*compilation, vertex.get(),
             {UniformRefPtr(new FloatUniform(0.5f, "scale")), UniformRefPtr(new MatrixUniform(SHIFT_RIGHT, "m"))},
             fragment.get(),
             {UniformRefPtr(new ColorUniform(quarn::graphics::Color(1.0f, 0.5f, 1.0f, 1.0f), "tint"))});

    EXPECT_EQ(pixelAt(2, SIZE / 2)[0], 0) << "the matrix rows moved the quad right";
    const quarn::test::Pixel lit = pixelAt(SIZE - 2, SIZE / 2);
    // The vertex program halves the colour and the fragment program halves green once more, giving
    // 127.5 and 63.75.
    EXPECT_NEAR(lit[0], 128, 2);
    EXPECT_NEAR(lit[1], 64, 2);
    EXPECT_NEAR(lit[2], 0, 2);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB)) << "unbinding disables the target";
    std::string listing;
    vertex->getListing(listing);
    EXPECT_EQ(listing, ARB_VERTEX);
}

TEST_F(ProgramTest, ARBSyntaxErrorsCarryThePositionAndDeleteTheProgram)
{
    // The program is created first and loaded afterwards, because a throwing load() would return
    // no object to inspect.
    ShaderProgramRefPtr program(ShaderProgram::createShaderProgram(*m_display, "fp"));
    auto* arb = static_cast<OpenGLShaderProgram*>(program.get());
    try {
        program->loadString("!!ARBfp1.0\nMOV result.color, nonsense;\nEND\n", "broken.fp");
        FAIL() << "no exception";
    } catch (const quarn::io::ParseException& error) {
        // The unknown name stands in the second line of the source, after the header.
        EXPECT_EQ(error.getLineNumber(), 2);
        EXPECT_EQ(error.getFileName(), "broken.fp");
    }
    // The failed load must leave no program name behind, while the target that follows from "fp"
    // stays set.
    EXPECT_EQ(arb->getProgramId(), 0u);
    EXPECT_EQ(arb->getTarget(), static_cast<unsigned>(GL_FRAGMENT_PROGRAM_ARB));
}

TEST_F(ProgramTest, ProgramsComeBackAfterTheDisplayClosed)
{
    ShaderProgramRefPtr fragment = load(ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY, ARB_FRAGMENT, 1);
    std::unique_ptr<ShaderProgramCompilation> compilation(fragment->createCompilation());
    compilation->setProgram(fragment.get(), {UniformRefPtr(new ColorUniform(quarn::graphics::Color(1, 1, 1, 1), "c"))});
    compilation->bind(nullptr);
    compilation->unbind();

    // Only the display closes here; the pbuffer surface and its context stay alive.
    m_display->close();
    EXPECT_FALSE(fragment->isLoaded());
    openDisplay();
    // Nothing reloads the program by hand, so bind() has to bring it back from what the program
    // kept.
    compilation->bind(nullptr);
    EXPECT_TRUE(fragment->isLoaded());
    EXPECT_NE(static_cast<OpenGLShaderProgram*>(fragment.get())->getProgramId(), 0u);
    drawQuad();
    compilation->unbind();
    // The colour parameter is all ones, so the quad's full green arrives unchanged.
    EXPECT_NEAR(pixelAt(SIZE / 2, SIZE / 2)[1], 255, 2);
}

} // namespace
} // namespace quarn::opengl
