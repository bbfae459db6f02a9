/*
 * Checks how effect text is parsed, compiled to GLSL and kept alive, without opening an OpenGL
 * context. The fixture gives each test a fresh CGcontext. One test walks a complete effect into a
 * text, compares it with a stored reading and passes the generated GLSL to an external validator;
 * others feed in small inline effects. The last two load effects through CgEffectHandle with a
 * recording release callback, which tells when an effect dies and when its context user is given
 * back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/modules/cg/cgeffecthandle.h"
#include "quarn/modules/cg/cgobjects.h"
#include "quarn/modules/cg/cgruntime.h"
#include "tests/support/scratchdirectory.h"

using namespace quarn::cg;

namespace {

const std::filesystem::path EFFECTS = std::filesystem::path(QUARN_TEST_DATA_DIR) / "cg" / "effects";

using quarn::test::readFile;

// Returns an empty string when the validator accepts the shader, otherwise the whole GLSL text, so
// that a failing comparison with "" prints what was refused. Success is exit status 0, so
// glslangValidator has to be on the PATH: the shell's status for an unknown command counts as a
// refusal too.
std::string validate(const std::string& glsl, bool vertex)
{
    // The validator takes the shader stage from the extension, and the process id keeps test
    // processes running side by side from sharing a file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("quarn_cgfx_" + std::to_string(::getpid()) + (vertex ? ".vert" : ".frag"));
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the command reads it.
    std::ofstream(file) << glsl;
    std::string command = "glslangValidator " + file.string() + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    std::filesystem::remove(file);
    return status == 0 ? "" : "glslangValidator refused:\n" + glsl;
}

class CgEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context = cgCreateContext();
        cgSetCompilerIncludeString(m_context, "api.cg", "#define QUARN_CG_OPENGL\n");
        // Reading the error also clears it, so a later check in a test sees just what the test's
        // own calls raised.
        cgGetError();
    }
    void TearDown() override { cgDestroyContext(m_context); }

    CGcontext m_context = nullptr;
};

// Joins the values with commas: 770 and 771 become "770,771". With a count of 0 the loop never
// touches the pointer and the result is empty.
std::string ints(CGstateassignment s)
{
    int count = 0;
    const int* values = cgGetIntStateAssignmentValues(s, &count);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// Everything the engine reads of an effect, written out for comparison with
// the expected file next to it (QUARN_UPDATE_GOLDEN rewrites it).
std::string describe(CGeffect effect, std::vector<std::pair<std::string, bool>>& programs)
{
    // The result is compared character for character, so the order of the walks below and the
    // exact spacing are part of the stored reading.
    std::ostringstream out;
    for (CGparameter p = cgGetFirstEffectParameter(effect); p; p = cgGetNextParameter(p)) {
        out << "parameter " << cgGetParameterName(p) << " semantic '" << cgGetParameterSemantic(p) << "' class "
            << cgGetParameterClass(p) << " type " << cgGetParameterType(p) << "\n";
        for (CGannotation a = cgGetFirstParameterAnnotation(p); a; a = cgGetNextAnnotation(a)) {
            out << "  annotation " << cgGetAnnotationName(a) << " type " << cgGetAnnotationType(a);
            if (const char* s = cgGetStringAnnotationValue(a))
                out << " '" << s << "'";
            out << "\n";
        }
        // Drops an error that the string queries may have left for annotations of another type;
        // otherwise it could reach the caller's closing check for CG_NO_ERROR.
        cgGetError();
        for (const char* state : {"Texture", "WrapS", "WrapT", "WrapR", "MinFilter"}) {
            CGstateassignment s = cgGetNamedSamplerStateAssignment(p, state);
            if (!s)
                continue;
            out << "  " << state << " = ";
            // A texture state refers to another parameter, which is printed by name in angle
            // brackets; the remaining states hold integers and go through ints().
            if (CGparameter texture = cgGetTextureStateAssignmentValue(s))
                out << "<" << cgGetParameterName(texture) << ">";
            else
                out << ints(s);
            out << "\n";
        }
    }
    for (CGtechnique t = cgGetFirstTechnique(effect); t; t = cgGetNextTechnique(t)) {
        out << "technique " << cgGetTechniqueName(t) << "\n";
        for (CGpass pass = cgGetFirstPass(t); pass; pass = cgGetNextPass(pass)) {
            out << "  pass '" << cgGetPassName(pass) << "'\n";
            for (const char* state : {"VertexProgram", "FragmentProgram"}) {
                CGstateassignment s = cgGetNamedStateAssignment(pass, state);
                if (!s)
                    continue;
                CGprogram program = cgGetProgramStateAssignmentValue(s);
                out << "    " << state << " entry " << cgGetProgramString(program, CG_PROGRAM_ENTRY) << "\n";
                std::string glsl = cgGetProgramString(program, CG_COMPILED_PROGRAM);
                programs.emplace_back(glsl, std::string(state) == "VertexProgram");
                out << glsl;
                for (CGparameter p = cgGetFirstParameter(program, CG_PROGRAM); p; p = cgGetNextParameter(p))
                    out << "    program parameter " << cgGetParameterName(p) << " unit "
                        << cgGLGetTextureUnit(p) << "\n";
            }
            // Looking the states up by name prints them in the order of this list, whatever order
            // the pass sets them in.
            for (const char* state : {"CullFace", "DepthFunc", "DepthTestEnable", "BlendFunc"})
                if (CGstateassignment s = cgGetNamedStateAssignment(pass, state))
                    out << "    " << state << " = " << ints(s) << "\n";
        }
    }
    return out.str();
}

TEST_F(CgEffectTest, EffectMatchesItsExpectedReadingAndItsProgramsCompile)
{
    std::string text = readFile(EFFECTS / "rock.cgfx");
    CGeffect effect = cgCreateEffect(m_context, text.c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(m_context);
    std::vector<std::pair<std::string, bool>> programs;
    std::string description = describe(effect, programs);
    // An updating run writes the file before reading it back, so the comparison below then holds
    // the new text against itself; the checks on the programs keep their force.
    if (std::getenv("QUARN_UPDATE_GOLDEN"))
        std::ofstream(EFFECTS / "rock.expected") << description;
    EXPECT_EQ(description, readFile(EFFECTS / "rock.expected"));
    // describe() adds one entry per program state over all passes. Fixing the count keeps the loop
    // below from passing on an empty or shortened list.
    ASSERT_EQ(programs.size(), 4u);
    for (const auto& [glsl, vertex] : programs)
        EXPECT_EQ(validate(glsl, vertex), "");
    // The program's source is the effect text, so the engine can compile it again.
    CGpass pass = cgGetFirstPass(cgGetFirstTechnique(effect));
    CGprogram program = cgGetProgramStateAssignmentValue(cgGetNamedStateAssignment(pass, "VertexProgram"));
    EXPECT_EQ(std::string(cgGetProgramString(program, CG_PROGRAM_SOURCE)), text);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

TEST_F(CgEffectTest, StateTablesGiveTheOpenGLValues)
{
    struct Case
    {
        const char* state;
        const char* value;
        int expected;
    };
    const Case cases[] = {{"CullFace", "Front", 0x404},        {"CullFace", "Back", 0x405},
                          {"CullFace", "FrontAndBack", 0x408}, {"DepthFunc", "Never", 0x200},
                          {"DepthFunc", "LESS", 0x201},        {"DepthFunc", "Equal", 0x202},
                          {"DepthFunc", "LEqual", 0x203},      {"DepthFunc", "Greater", 0x204},
                          {"DepthFunc", "NotEqual", 0x205},    {"DepthFunc", "GEqual", 0x206},
                          {"DepthFunc", "Always", 0x207}};
    for (const Case& c : cases) {
        std::string text = std::string("technique T { pass P { ") + c.state + " = " + c.value + "; } }";
        CGeffect effect = cgCreateEffect(m_context, text.c_str(), nullptr);
        ASSERT_NE(effect, nullptr) << text;
        CGstateassignment s = cgGetNamedStateAssignment(cgGetFirstPass(cgGetFirstTechnique(effect)), c.state);
        // The table holds OpenGL enumerants in hexadecimal while ints() writes decimal, so Front
        // is compared as "1028" (0x404). "LESS" in capitals also shows that value names match
        // regardless of case.
        EXPECT_EQ(ints(s), std::to_string(c.expected)) << text;
        cgDestroyEffect(effect);
    }
    const char* wraps[][2] = {{"Clamp", "10496"}, {"Repeat", "10497"}, {"ClampToEdge", "33071"}};
    for (auto& w : wraps) {
        std::string text = std::string("texture t; sampler2D s = sampler_state { WrapT = ") + w[0] + "; };";
        CGeffect effect = cgCreateEffect(m_context, text.c_str(), nullptr);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(ints(cgGetNamedSamplerStateAssignment(cgGetNamedEffectParameter(effect, "s"), "WrapT")), w[1]);
        cgDestroyEffect(effect);
    }
}

TEST_F(CgEffectTest, FaultsGiveACompilerErrorAndAListing)
{
    struct Case
    {
        const char* text;
        const char* listing;
    };
    const Case cases[] = {
        {"technique T { pass P { CullFace = Sideways; } }", "(1) : error: invalid value 'Sideways' for state 'CullFace'\n"},
        {"technique T { pass P { VertexProgram = 3; } }",
         "(1) : error: state 'VertexProgram' needs 'compile profile entry()'\n"},
        {"technique T {\n pass P {\n FragmentProgram = compile fp40 missing();\n } }",
         "(0) : error: entry point 'missing' not found\n"},
        {"float4 f() : COLOR { return oops; }\ntechnique T { pass P { FragmentProgram = compile fp40 f(); } }",
         "(1) : error: undefined variable 'oops'\n"},
        {"sampler2D s = sampler_state { Texture = <nothing>; };", "(1) : error: 'nothing' is not a texture\n"},
        {"technique T { pass P { VertexProgram = compile vp40 v(1.0); } }",
         "(1) : error: arguments to compiled programs are not supported\n"},
        {"technique T { pass", "(1) : error: expected '{' before 'end of file'\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cgCreateEffect(m_context, c.text, nullptr), nullptr) << c.text;
        // The cases share one context, so this read must also clear the error before the next text
        // is tried.
        EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR) << c.text;
        const char* listing = cgGetLastListing(m_context);
        EXPECT_EQ(std::string(listing ? listing : ""), c.listing) << c.text;
    }
}

TEST_F(CgEffectTest, UnknownStatesAreAcceptedAndIgnored)
{
    CGeffect effect = cgCreateEffect(
        m_context, "string description = \"rock\";\n"
                   "technique T { pass P { PolygonMode = int2(Front, Line); LightingEnable = false; } }", nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(m_context);
    CGpass pass = cgGetFirstPass(cgGetFirstTechnique(effect));
    EXPECT_EQ(ints(cgGetNamedStateAssignment(pass, "LightingEnable")), "0");
    // Two null results would be equal too, but the "0" read above already shows that the
    // assignment exists. State names thus match regardless of case.
    EXPECT_EQ(cgGetNamedStateAssignment(pass, "lightingenable"), cgGetNamedStateAssignment(pass, "LightingEnable"));
    EXPECT_EQ(cgGetNamedStateAssignment(pass, "CullFace"), nullptr);
}

// Counts the context users a handle gives back.
struct ReleaseCounter
{
    int released = 0;
    // The callback holds a pointer to this counter, so the counter has to outlive the handles that
    // may still call it; the test declares it before them.
    CgEffectHandle::ContextRelease release()
    {
        return [this](CGcontext) { ++released; };
    }
};

TEST_F(CgEffectTest, SharedHandleDestroysTheEffectOnceWhenTheLastHolderLetsGo)
{
    ReleaseCounter counter;
    CgEffectHandleRefPtr material;
    CgEffectHandle::load(material, m_context, "float4 tint;", counter.release());
    CGeffect effect = material->getEffect();
    CgEffectHandleRefPtr clone = material;  // what cloning a material copies
    material = nullptr;
    EXPECT_TRUE(cgIsEffect(effect));
    EXPECT_EQ(counter.released, 0);
    clone = nullptr;
    EXPECT_FALSE(cgIsEffect(effect));
    EXPECT_EQ(counter.released, 1);
}

// A new effect may take the freed one's address, so the effects are counted
// where each handle gives its context user back, not compared by address.
TEST_F(CgEffectTest, SecondLoadLetsGoOfThePreviousEffectFirst)
{
    std::vector<std::size_t> aliveAtRelease;
    // Records how many effects the context still has at the moment a handle gives its user back; 0
    // means the handle destroyed its own effect before releasing the context.
    const auto release = [&aliveAtRelease](CGcontext context) { aliveAtRelease.push_back(context->effects.size()); };
    CgEffectHandleRefPtr material;
    CgEffectHandle::load(material, m_context, "float4 first;", release);
    CgEffectHandle::load(material, m_context, "float4 second;", release);
    EXPECT_EQ(aliveAtRelease, std::vector<std::size_t>{0}) << "the first effect went before the second was made";
    ASSERT_EQ(m_context->effects.size(), 1u);
    EXPECT_EQ(m_context->effects.front(), material->getEffect());
    EXPECT_NE(cgGetNamedEffectParameter(material->getEffect(), "second"), nullptr);
    EXPECT_EQ(cgGetNamedEffectParameter(material->getEffect(), "first"), nullptr);

    // The inner handler checks the message and rethrows, which leaves EXPECT_THROW to check that
    // an exception of the right type came out.
    EXPECT_THROW(
        {
            try {
                CgEffectHandle::load(material, m_context, "technique {", release);
            } catch (const quarn::core::Exception& e) {
                EXPECT_EQ(e.getMessage(), "(1) : error: syntax error at end of file\n");
                throw;
            }
        },
        quarn::core::Exception);
    // The earlier effect is let go before the new one is made, so a failed load leaves no effect
    // at all rather than the old one.
    EXPECT_EQ(material.get(), nullptr);
    // The second effect's user and the failed load's, with no effect left.
    EXPECT_EQ(aliveAtRelease, (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_TRUE(m_context->effects.empty());
}

} // namespace
