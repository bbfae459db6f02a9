/*
 * Loads Cg shader programs through the engine's ShaderProgram classes on a live test display,
 * draws a quad with them and reads pixels back. A load makes a handle that sits in the program's
 * record and counts among the loaded programs and the users of a shared context; unload() and the
 * closing of the display give these back, and a failed load keeps no handle. A compilation joins
 * programs with their uniforms, links when first bound and links again after unlink(). The version
 * test at the end needs no display.
 */
#include "quarn/modules/cg/cgshaderprogram.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "quarn/graphics/displaycaps.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/io/parseexception.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/cg/cgcontext.h"
#include "quarn/modules/cg/cgruntimeexception.h"
#include "quarn/modules/cg/cgversionrequirement.h"
#include "tests/quarn/opengl/gltestdisplay.h"
#include "tests/support/logcapture.h"
#include "tests/support/quaddrawing.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::cg {
namespace {

using quarn::graphics::ShaderProgram;
using quarn::graphics::ShaderProgramCompilation;
using quarn::graphics::ShaderProgramRefPtr;
using quarn::graphics::UniformRefPtr;
using namespace quarn::graphics::uniforms;
using quarn::test::drawQuad;
using quarn::test::pixelAt;

// Moves the quad right by half the view: the left quarter stays black.
const char* VERTEX = "struct Out { float4 position : POSITION; float4 color : COLOR0; };\n"
                     "Out main(float4 p : POSITION, float4 c : COLOR0, uniform float4x4 transform)\n"
                     "{ Out o; o.position = mul(transform, p); o.color = c; return o; }\n";
const char* FRAGMENT = "uniform float4 tint;\n"
                       "float4 main(float4 c : COLOR0) : COLOR { return c * tint; }\n";

class CgProgramTest : public quarn::opengl::test::GLDisplayTest
{
protected:
    void SetUp() override
    {
        GLDisplayTest::SetUp();
        // load() below names the language, not the class, so the Cg module has to be registered
        // before a test can load anything that way.
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
    }

    // Goes through the loader shared by the shader languages and gives a loaded program or an
    // exception. Tests that look at a program after a failed load use make() instead, as a throw
    // here leaves them no object.
    static ShaderProgramRefPtr load(const std::string& source, std::int32_t type)
    {
        return ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_CG, source, type);
    }

    // A program of the given type, not yet loaded.
    static ShaderProgramRefPtr make(std::int32_t type) { return ShaderProgramRefPtr(new CgShaderProgram(type)); }
};

const quarn::math::Matrix SHIFT_RIGHT = quarn::math::Matrix::translationMatrix(0.5f, 0.0f, 0.0f);

TEST_F(CgProgramTest, ProgramsDrawWithTheirUniforms)
{
    ShaderProgramRefPtr vertex = load(VERTEX, 0);
    ShaderProgramRefPtr fragment = load(FRAGMENT, 1);
    ASSERT_TRUE(dynamic_cast<CgShaderProgram*>(vertex.get()));
    std::unique_ptr<ShaderProgramCompilation> compilation(vertex->createCompilation());
    // The reference made further down takes ownership; the raw pointer is kept to change the value
    // later and holds good while the compilation keeps that reference.
    auto* tint = new VectorUniform(quarn::math::Vector(1.0f, 0.5f, 1.0f, 1.0f), "tint");
    compilation->setProgram(vertex.get(), {UniformRefPtr(new MatrixUniform(SHIFT_RIGHT, "transform"))});
    compilation->setProgram(fragment.get(), {UniformRefPtr(tint)});
    compilation->bind(nullptr);
    drawQuad();

    EXPECT_EQ(pixelAt(2, SIZE / 2)[0], 0) << "the matrix moved the quad right";
    quarn::test::Pixel lit = pixelAt(SIZE - 2, SIZE / 2);
    EXPECT_NEAR(lit[0], 255, 2);
    // Green of the tint is 0.5, and 0.5 * 255 = 127.5, so 128 with room for the driver's rounding.
    EXPECT_NEAR(lit[1], 128, 2);
    auto* cg = static_cast<CgShaderProgramCompilation*>(compilation.get());
    EXPECT_EQ(cg->getPerBindCount(0), 1u) << "matrices are not fixed";
    EXPECT_EQ(cg->getPerBindCount(1), 0u) << "the tint is fixed";

    // A fixed uniform reaches the device at link only.
    tint->set(quarn::math::Vector(0.0f, 1.0f, 0.0f, 1.0f));
    compilation->bind(nullptr);
    drawQuad();
    EXPECT_NEAR(pixelAt(SIZE - 2, SIZE / 2)[1], 128, 2);
    // Dropping the link makes the next bind send the fixed uniforms again, now with red 0 and
    // green 1.
    compilation->unlink();
    compilation->bind(nullptr);
    drawQuad();
    lit = pixelAt(SIZE - 2, SIZE / 2);
    EXPECT_NEAR(lit[0], 0, 2);
    EXPECT_NEAR(lit[1], 255, 2);
    compilation->unbind();

    std::string listing;
    fragment->getListing(listing);
    // The source says float4 main, so finding void main shows that the listing holds the
    // translated GLSL.
    EXPECT_NE(listing.find("void main"), std::string::npos) << listing;
}

TEST_F(CgProgramTest, VectorConditionsSelectEachComponentWhenDrawn)
{
    // Red and alpha take a; green is smaller and blue equal, so both take
    // half of b.
    ShaderProgramRefPtr vertex = load(VERTEX, 0);
    ShaderProgramRefPtr fragment =
        load("float4 main(uniform float4 a, uniform float4 b) : COLOR { return (a > b) ? a : b * 0.5; }", 1);
    std::unique_ptr<ShaderProgramCompilation> compilation(vertex->createCompilation());
    compilation->setProgram(vertex.get(), {UniformRefPtr(new MatrixUniform(quarn::math::Matrix(), "transform"))});
    compilation->setProgram(fragment.get(),
                            {UniformRefPtr(new VectorUniform(quarn::math::Vector(0.8f, 0.2f, 0.6f, 1.0f), "a")),
                             UniformRefPtr(new VectorUniform(quarn::math::Vector(0.4f, 0.6f, 0.6f, 0.5f), "b"))});
    compilation->bind(nullptr);
    drawQuad();
    const quarn::test::Pixel pixel = pixelAt(SIZE / 2, SIZE / 2);
    compilation->unbind();
    // Red is 0.8 * 255 = 204. Green takes 0.6 * 0.5 = 0.3, which is 76.5 of 255, and blue gets the
    // same because 0.6 > 0.6 is false.
    EXPECT_NEAR(pixel[0], 204, 2);
    EXPECT_NEAR(pixel[1], 77, 2);
    EXPECT_NEAR(pixel[2], 77, 2);
}

TEST_F(CgProgramTest, CompileErrorsCarryTheListing)
{
    ShaderProgramRefPtr program = make(1);
    try {
        program->loadString("float4 main() : COLOR { return oops; }\n", "broken.cg");
        FAIL() << "no exception";
    } catch (const quarn::io::ParseException& error) {
        EXPECT_NE(error.getMessage().find("undefined variable 'oops'"), std::string::npos) << error.getMessage();
        EXPECT_EQ(error.getFileName(), "broken.cg");
    }
}

TEST_F(CgProgramTest, ProgramTypesWithoutProfileAreRefused)
{
    // This runtime has no geometry profile; type 3 has none anywhere.
    for (std::int32_t type : {2, 3}) {
        ShaderProgramRefPtr program = make(type);
        try {
            program->loadString(FRAGMENT, "");
            // A non-fatal failure, so type 3 is still tried when type 2 wrongly loads.
            ADD_FAILURE() << type;
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), "Invalid Cg profile!");
        }
    }
}

TEST_F(CgProgramTest, AssemblyOriginsAreLoadedAsCompiledPrograms)
{
    // This runtime takes no precompiled programs: the kind reached it.
    ShaderProgramRefPtr program = make(1);
    // FRAGMENT is valid Cg source, so the throw comes from treating it as a compiled program. The
    // extension is matched without regard to case, and the last one decides: shader.asm.cg counts
    // as source.
    EXPECT_THROW(program->loadString(FRAGMENT, "shader.ASM"), quarn::core::Exception);
    EXPECT_NO_THROW(make(1)->loadString(FRAGMENT, "shader.asm.cg"));
}

TEST_F(CgProgramTest, ApiIncludeNamesTheInterfaceAndVendor)
{
    const std::string nvidia = makeApiInclude(CG_API_OPENGL, quarn::graphics::DisplayCaps::VENDOR_NVIDIA);
    EXPECT_EQ(nvidia, "#ifndef INCLUDE_API_CG\n#define INCLUDE_API_CG\n#define QUARN_CG_OPENGL\n"
                      "#define QUARN_CG_NVIDIA\n\n#endif\n");
    EXPECT_EQ(makeApiInclude(0, quarn::graphics::DisplayCaps::VENDOR_MESA),
              "#ifndef INCLUDE_API_CG\n#define INCLUDE_API_CG\n\n#endif\n");

    // The bare words would be a syntax error if they stayed in, so a load without an exception
    // shows that programs find api.cg with the define for this interface.
    const char* source = "#include \"api.cg\"\n#ifndef QUARN_CG_OPENGL\nnot cg at all\n#endif\n";
    EXPECT_NO_THROW(load(std::string(source) + FRAGMENT, 1));
}

TEST_F(CgProgramTest, IncludesAreFoundThroughTheAssetManager)
{
    // The process id keeps parallel runs from sharing one file in the working directory.
    const std::string name = "cginclude_" + std::to_string(getpid()) + ".cg";
    quarn::test::writeFile(std::filesystem::current_path() / name, "float4 helper() { return float4(1); }\n");
    // The expectation does not stop the test when it fails, so the file is removed either way.
    EXPECT_NO_THROW(load("#include \"/" + name + "\"\nfloat4 main() : COLOR { return helper(); }\n", 1));
    std::filesystem::remove(std::filesystem::current_path() / name);

    quarn::test::LogCapture log;
    EXPECT_THROW(load("#include \"missing.cg\"\nfloat4 main() : COLOR { return 1; }\n", 1),
                 quarn::io::ParseException);
    EXPECT_TRUE(log.contains("Include file not found: missing.cg")) << log.text();
}

TEST_F(CgProgramTest, TheSharedContextLivesWhileProgramsUseIt)
{
    quarn::test::LogCapture log;
    // Other programs may hold the context already, so the counts are taken relative to this one,
    // and the message about the last program is expected only when it started at 0.
    const int before = getContextUsers();
    ShaderProgramRefPtr first = load(FRAGMENT, 1);
    ShaderProgramRefPtr second = load(FRAGMENT, 1);
    EXPECT_EQ(getContextUsers(), before + 2);
    first->unload();
    EXPECT_EQ(log.count("All Cg programs deleted"), 0u);
    second->unload();
    EXPECT_EQ(getContextUsers(), before);
    EXPECT_EQ(log.count("All Cg programs deleted"), before == 0 ? 1u : 0u);
}

// Valid Cg whose translation the driver refuses: a constant index beyond the
// array.
const char* REFUSED = "uniform float4 a[2];\nfloat4 main() : COLOR { return a[5]; }\n";

TEST_F(CgProgramTest, AProgramTheDriverRefusesIsLetGo)
{
    const std::size_t before = getLoadedProgramCount();
    ShaderProgramRefPtr program = make(1);
    auto* cg = static_cast<CgShaderProgram*>(program.get());
    // The second round shows that the first left nothing behind: a leaked handle would make the
    // count before + 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(program->loadString(REFUSED, ""), quarn::io::ParseException);
        EXPECT_EQ(cg->getRecord().program, nullptr);
        EXPECT_EQ(getLoadedProgramCount(), before) << "attempt " << attempt;
    }

    // A refused reload leaves the program unloaded; restoring it compiles
    // the code it had before.
    program->loadString(FRAGMENT, "");
    EXPECT_EQ(getLoadedProgramCount(), before + 1);
    EXPECT_THROW(program->loadString(REFUSED, ""), quarn::io::ParseException);
    // A refused reload must not replace the remembered source, or this call would compile REFUSED
    // again and throw.
    program->restore();
    EXPECT_TRUE(program->isLoaded());
    EXPECT_TRUE(cgGLIsProgramLoaded(cg->getRecord().program));
    EXPECT_EQ(getLoadedProgramCount(), before + 1);
    program->unload();
    EXPECT_EQ(getLoadedProgramCount(), before);
}

TEST_F(CgProgramTest, BindingAProgramWhoseLoadFailedFailsEveryTime)
{
    // Without a handle there is nothing to bind; skipping the bind would
    // draw with whatever program the stage had before.
    for (const char* code : {REFUSED, "float4 main( : COLOR {\n"}) {
        // The first source fails in the driver after translation, the second already in the
        // translator, so both ways to end without a handle are covered.
        ShaderProgramRefPtr program = make(1);
        EXPECT_THROW(program->loadString(code, ""), quarn::io::ParseException);
        std::unique_ptr<ShaderProgramCompilation> compilation(program->createCompilation());
        compilation->setProgram(program.get(), {});
        // The second round guards against a failed bind that leaves the compilation marked as
        // linked, which would let the next one pass.
        for (int bind = 0; bind < 2; ++bind)
            EXPECT_THROW(compilation->bind(nullptr), CgRuntimeException) << code << "bind " << bind;
    }
}

TEST_F(CgProgramTest, ParametersMissingFromTheProgramAreNamed)
{
    ShaderProgramRefPtr fragment = load(FRAGMENT, 1);
    std::unique_ptr<ShaderProgramCompilation> compilation(fragment->createCompilation());
    compilation->setProgram(fragment.get(), {UniformRefPtr(new FloatUniform(1.0f, "absent"))});
    try {
        // setProgram takes the unknown name without complaint; the lookup happens when the bind
        // links, and that is where an undeclared uniform throws.
        compilation->bind(nullptr);
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "Cg Error: Parameter 'absent' not found in 'CodeResource'!");
    }
}

TEST_F(CgProgramTest, AParameterLostInAReloadIsReportedAtEveryBind)
{
    ShaderProgramRefPtr fragment = load(FRAGMENT, 1);
    std::unique_ptr<ShaderProgramCompilation> compilation(fragment->createCompilation());
    compilation->setProgram(fragment.get(),
                            {UniformRefPtr(new VectorUniform(quarn::math::Vector(1, 1, 1, 1), "tint"))});
    compilation->bind(nullptr);
    // The compilation has already linked against the old program, so it must notice that the
    // reload replaced it; parameters looked up earlier belong to a program that is gone. The new
    // source has no tint to find.
    fragment->loadString("float4 main(float4 c : COLOR0) : COLOR { return c; }\n", "");
    for (int bind = 0; bind < 2; ++bind)
        EXPECT_THROW(compilation->bind(nullptr), quarn::core::Exception) << "bind " << bind;
}

TEST_F(CgProgramTest, ProgramsAreFreedWhileTheDisplayClosesAndKeptWithoutOne)
{
    ShaderProgramRefPtr program = load(FRAGMENT, 1);
    auto* cg = static_cast<CgShaderProgram*>(program.get());
    const int users = getContextUsers();
    quarn::test::LogCapture log;
    // The close is announced while the context is still current.
    m_display->close();
    EXPECT_FALSE(program->isLoaded());
    EXPECT_EQ(cg->getRecord().program, nullptr);
    EXPECT_EQ(getContextUsers(), users - 1);
    openDisplay();
    program->restore();
    EXPECT_EQ(getContextUsers(), users);

    // Freeing GL objects needs a current context. With no display, unload() logs the possible leak
    // and keeps the handle, so the record still points at what was not freed.
    quarn::graphics::Display::setInstance(nullptr);
    program->restore();
    program->unload();
    EXPECT_TRUE(log.contains("Couldn't destroy Cg shader program because the display is closed, potential memory "
                             "leak!"));
    EXPECT_NE(cg->getRecord().program, nullptr);
}

// Reports a chosen version text in place of the runtime's own. The text is not copied, so it has
// to outlive the object; the tests pass string literals.
struct FixedVersion : CgVersionRequirement
{
    FixedVersion(std::int32_t required, const char* version) : CgVersionRequirement(required), version(version) {}
    const char* versionText() const override { return version; }
    const char* version;
};

TEST(CgVersionRequirementTest, OlderRuntimesAreReported)
{
    // 2.3 * 100 falls just below 230 in binary floating point, so cutting the fraction would give
    // 229 and an exact match would count as too old.
    EXPECT_EQ(CgVersionRequirement::parseVersion("2.3 something"), 230) << "rounded, not cut";
    EXPECT_EQ(CgVersionRequirement::parseVersion("x"), 0);
    EXPECT_EQ(CgVersionRequirement::parseVersion(nullptr), 0);

    std::ostringstream silent;
    EXPECT_TRUE(FixedVersion(230, "2.3").check(silent, 0));
    EXPECT_TRUE(CgVersionRequirement(220).check(silent, 0)) << "this runtime is new enough";
    EXPECT_EQ(silent.str(), "");

    std::ostringstream required;
    EXPECT_FALSE(FixedVersion(220, "2.1").check(required, 0));
    EXPECT_EQ(required.str().find("You are using Cg 2.1.\nCg 2.2 or newer is required!\n"), 0u) << required.str();
    FixedVersion optional(220, "2.1");
    optional.setOptional(true);
    std::ostringstream recommended;
    // An optional requirement turns the refusal into advice: 2.1 is still below 2.2 and text is
    // written, but check() returns true so the caller can go on.
    EXPECT_TRUE(optional.check(recommended, 0));
    EXPECT_NE(recommended.str().find("It is recommended to upgrade to Cg 2.2 or newer!\nYou can download the newest "
                                     "version of the Cg Toolkit from "),
              std::string::npos)
        << recommended.str();
}

} // namespace
} // namespace quarn::cg
