/*
 * Drives the cg* runtime calls from outside: programs are created from Cg source, and the tests
 * look at the handles, strings, parameter values, error codes and listings that come back. Each
 * fixture test gets its own context, while the error code is read without naming one. A failed
 * compile shows in two places, a code that cgGetError hands out once and a listing kept on the
 * context. The include callbacks are plain functions, so they talk to the tests through globals
 * that a test resets before it compiles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/modules/cg/cgobjects.h"
#include "quarn/modules/cg/cgruntime.h"

using namespace quarn::cg;

namespace {

class CgRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context = cgCreateContext();
        // The error code is not tied to m_context, so reading it here drops whatever an earlier
        // test left, and the first check sees this test's own errors.
        cgGetError();
    }
    void TearDown() override { cgDestroyContext(m_context); }

    // The runtime returns null when there is no listing. Turning that into an empty string lets
    // the checks compare and stream it, as building a std::string from null is undefined.
    std::string listing() const
    {
        const char* text = cgGetLastListing(m_context);
        return text ? text : "";
    }

    CGcontext m_context = nullptr;
};

std::vector<std::string> g_requested;

// Answers by storing a string under the requested name, not by a return value. A name it does not
// store stays unresolved, and the compile then fails at that #include.
void includeFromCallback(CGcontext context, const char* name)
{
    g_requested.push_back(name);
    if (std::string(name) == "/shared/light.cg")
        cgSetCompilerIncludeString(context, name, "float4 lightColor() { return float4(1, 0.5, 0, 1); }\n");
}

TEST_F(CgRuntimeTest, IncludesComeFromStringsThenFromTheCallback)
{
    cgSetCompilerIncludeString(m_context, "api.cg",
                               "#ifndef INCLUDE_API_CG\n#define INCLUDE_API_CG\n#define QUARN_CG_OPENGL\n\n#endif\n");
    cgSetCompilerIncludeCallback(m_context, includeFromCallback);
    g_requested.clear();
    // The second include of api.cg has to come out empty through its guard, and the #error fires
    // unless the define made inside the included text reaches the text after it.
    const char* source = "#include \"api.cg\"\n#include \"api.cg\"\n#include \"/shared/light.cg\"\n"
                         "#ifndef QUARN_CG_OPENGL\n#error not OpenGL\n#endif\n"
                         "float4 main() : COLOR { return lightColor(); }";
    CGprogram program = cgCreateProgram(m_context, CG_SOURCE, source, CG_PROFILE_GLSLF, "main", nullptr);
    ASSERT_NE(program, nullptr) << listing();
    // Both api.cg includes were met from the stored string, so the callback saw just the one name
    // without a string, with its leading slash kept.
    EXPECT_EQ(g_requested, std::vector<std::string>{"/shared/light.cg"});
    EXPECT_EQ(cgGetLastListing(m_context), nullptr);

    g_requested.clear();
    EXPECT_EQ(cgCreateProgram(m_context, CG_SOURCE, "#include \"gone.cg\"\n", CG_PROFILE_GLSLF, "main", nullptr),
              nullptr);
    EXPECT_EQ(g_requested, std::vector<std::string>{"gone.cg"});
    EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
    EXPECT_EQ(listing(), "(1) : error: cannot open include file \"gone.cg\"\n");
}

bool g_serving = true;

void includeWhileServing(CGcontext context, const char* name)
{
    g_requested.push_back(name);
    if (g_serving)
        cgSetCompilerIncludeString(context, name, "float4 tint() { return float4(1); }\n");
}

// The callback may refuse a name to a later caller it gave to an earlier one:
// what it supplied is no store for later compiles.
TEST_F(CgRuntimeTest, TheCallbackIsAskedAgainAtEachCompileButNotForAProgramsVariants)
{
    cgSetCompilerIncludeCallback(m_context, includeWhileServing);
    g_requested.clear();
    const char* source = "#include \"tint.cg\"\nfloat4 main() : COLOR { return tint(); }";
    g_serving = true;
    CGprogram first = cgCreateProgram(m_context, CG_SOURCE, source, CG_PROFILE_GLSLF, "main", nullptr);
    EXPECT_NE(first, nullptr) << listing();
    g_serving = false;
    EXPECT_EQ(cgCreateProgram(m_context, CG_SOURCE, source, CG_PROFILE_GLSLF, "main", nullptr), nullptr);
    EXPECT_EQ(listing(), "(1) : error: cannot open include file \"tint.cg\"\n");
    // Two compiles of the same source give two requests, though the first was answered.
    EXPECT_EQ(g_requested, (std::vector<std::string>{"tint.cg", "tint.cg"}));
    // The callback refuses at this point, so the translation has to use the include text kept from
    // the first compile; the count staying at 2 shows that nothing was asked again.
    std::string glsl;
    EXPECT_TRUE(cgTranslateWithShadowSamplers(*first, {}, glsl)) << "a program's variants build from what it included";
    EXPECT_EQ(g_requested.size(), 2u);
    g_serving = true;

    // A string the program sets itself stays for every compile.
    cgSetCompilerIncludeString(m_context, "tint.cg", "float4 tint() { return float4(0); }\n");
    g_requested.clear();
    EXPECT_NE(cgCreateProgram(m_context, CG_SOURCE, source, CG_PROFILE_GLSLF, "main", nullptr), nullptr) << listing();
    EXPECT_TRUE(g_requested.empty());
}

TEST_F(CgRuntimeTest, CompileErrorsSetTheErrorCodeAndTheListing)
{
    CGprogram program =
        cgCreateProgram(m_context, CG_SOURCE, "float4 main() : COLOR\n{\n  return x;\n}", CG_PROFILE_GLSLF, "main", nullptr);
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);  // reading clears it
    // x stands on the third source line. The listing is still there after both reads of the error
    // code, so clearing one does not clear the other.
    EXPECT_EQ(listing(), "(3) : error: undefined variable 'x'\n");
    EXPECT_STREQ(cgGetErrorString(CG_COMPILER_ERROR), "The compile returned an error.");

    EXPECT_EQ(cgCreateProgram(m_context, CG_OBJECT, "!!ARBvp1.0\nEND\n", CG_PROFILE_GLSLV, "main", nullptr), nullptr);
    EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
    EXPECT_EQ(cgCreateProgram(m_context, CG_SOURCE, "float4 main() : COLOR { return 0; }", CG_PROFILE_UNKNOWN,
                              "main", nullptr),
              nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROFILE_ERROR);
}

TEST_F(CgRuntimeTest, ProgramsGiveTheirStringsAndParameters)
{
    cgSetParameterSettingMode(m_context, CG_DEFERRED_PARAMETER_SETTING);
    cgSetAutoCompile(m_context, CG_COMPILE_MANUAL);
    const char* source = "uniform float4 colors[2];\nuniform float scale = -2;\nuniform float3 axis = {0, 1, 0};\n"
                         "float4 main(uniform float4x4 mvp, float4 p : POSITION) : POSITION\n"
                         "{ return mul(mvp, p) * scale + colors[1] + axis.xyzz; }";
    CGprogram program = cgCreateProgram(m_context, CG_SOURCE, source, CG_PROFILE_GLSLV, "main", nullptr);
    ASSERT_NE(program, nullptr) << listing();
    cgCompileProgram(program);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    EXPECT_EQ(std::string(cgGetProgramString(program, CG_PROGRAM_SOURCE)), source);
    EXPECT_STREQ(cgGetProgramString(program, CG_PROGRAM_ENTRY), "main");
    EXPECT_NE(std::string(cgGetProgramString(program, CG_COMPILED_PROGRAM)).find("#version 120"), std::string::npos);
    EXPECT_STREQ(cgGetProfileString(cgGetProgramProfile(program)), "glslv");

    std::vector<std::string> names;
    for (CGparameter p = cgGetFirstParameter(program, CG_PROGRAM); p; p = cgGetNextParameter(p))
        names.push_back(cgGetParameterName(p));
    // Globals come first in declaration order, then the uniform parameter of the entry. The
    // varying input p is not in the walk.
    EXPECT_EQ(names, (std::vector<std::string>{"colors", "scale", "axis", "mvp"}));

    CGparameter scale = cgGetNamedParameter(program, "scale");
    float value[16] = {};
    // The call returns how many values it wrote; asserting that keeps the next check from reading
    // a leftover in the shared buffer.
    ASSERT_EQ(cgGetParameterValuefr(scale, 1, value), 1);
    EXPECT_EQ(value[0], -2.0f);  // the initial value from the source
    ASSERT_EQ(cgGetParameterValuefr(cgGetNamedParameter(program, "axis"), 3, value), 3);
    EXPECT_EQ(value[1], 1.0f);

    cgSetParameter1f(scale, 3.0f);
    cgGetParameterValuefr(scale, 1, value);
    EXPECT_EQ(value[0], 3.0f);

    CGparameter colors = cgGetNamedParameter(program, "colors");
    EXPECT_EQ(cgGetParameterClass(colors), CG_PARAMETERCLASS_ARRAY);
    EXPECT_EQ(cgGetArraySize(colors, 0), 2);
    const float pair[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two elements of four floats fill all 8 values, so index 7 is the last component of
    // colors[1].
    cgGLSetParameterArray4f(colors, 0, 2, pair);
    ASSERT_EQ(cgGetParameterValuefr(colors, 8, value), 8);
    EXPECT_EQ(value[7], 8.0f);
    // Offset 1 plus 2 elements would need an array of 3, and colors has 2.
    cgGLSetParameterArray4f(colors, 1, 2, pair);  // past the end
    EXPECT_EQ(cgGetError(), CG_ARRAY_SIZE_MISMATCH_ERROR);

    // Column-major input is kept row by row: element (row 0, column 3) is input 12.
    CGparameter mvp = cgGetNamedParameter(program, "mvp");
    EXPECT_EQ(cgGetParameterClass(mvp), CG_PARAMETERCLASS_MATRIX);
    EXPECT_EQ(cgGetParameterType(mvp), CG_FLOAT4x4);
    float columns[16];
    for (int i = 0; i < 16; ++i)
        columns[i] = static_cast<float>(i);
    cgGLSetMatrixParameterfc(mvp, columns);
    cgGetParameterValuefr(mvp, 16, value);
    // With input i holding the value i, row 0 column 3 is input 3 * 4 + 0 = 12, and row 1 column
    // 0, stored at index 4, is input 1.
    EXPECT_EQ(value[3], 12.0f);
    EXPECT_EQ(value[4], 1.0f);
    cgGLSetMatrixParameterfc(scale, columns);
    EXPECT_EQ(cgGetError(), CG_NOT_MATRIX_PARAM_ERROR);

    EXPECT_EQ(cgGetNamedParameter(program, "missing"), nullptr);
}

TEST_F(CgRuntimeTest, StaleHandlesSetErrorsInsteadOfCrashing)
{
    CGprogram program = cgCreateProgram(m_context, CG_SOURCE, "uniform float a;\nfloat4 main() : COLOR { return a; }",
                                        CG_PROFILE_GLSLF, "main", nullptr);
    ASSERT_NE(program, nullptr);
    CGparameter a = cgGetNamedParameter(program, "a");
    cgDestroyProgram(program);
    // The parameter handle belonged to the destroyed program and went stale with it, so the setter
    // has to detect that and not write through it.
    cgSetParameter1f(a, 1.0f);
    EXPECT_EQ(cgGetError(), CG_INVALID_PARAM_HANDLE_ERROR);
    cgDestroyProgram(program);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROGRAM_HANDLE_ERROR);
    EXPECT_EQ(cgGetLastListing(nullptr), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_CONTEXT_HANDLE_ERROR);
}

TEST(CgRuntime, ProfilesAndVersion)
{
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_VERTEX), CG_PROFILE_GLSLV);
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_FRAGMENT), CG_PROFILE_GLSLF);
    EXPECT_EQ(cgGLGetLatestProfile(CG_GL_GEOMETRY), CG_PROFILE_UNKNOWN);
    EXPECT_EQ(cgGetProfile("glslf"), CG_PROFILE_GLSLF);
    // Start-up reads the first three characters as the version number.
    EXPECT_EQ(std::string(cgGetString(CG_VERSION)).substr(0, 3), "3.1");
}

} // namespace
