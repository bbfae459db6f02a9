/*
 * Draws with programs bound through the cgGL functions and judges them by the pixels they leave in
 * a small off-screen buffer. The suite opens one OpenGL context for all its tests, which are
 * skipped if that fails, while each test has a Cg context of its own. The usual path is load(),
 * setting parameters, bind() for one or both stages, drawQuad() and a look at pixels. The last
 * test runs in a child process, because it concerns what happens during static destruction.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <array>
#include <cstdlib>
#include <string>

#include "quarn/modules/cg/cgruntime.h"

using namespace quarn::cg;

namespace {

const int SIZE = 32;

// A small off-screen OpenGL context of the test's own.
class PbufferContext
{
public:
    // Stops at the first step that fails and returns false; a display, context or buffer created
    // by then stays in its member for the destructor to deal with.
    bool open()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                                  GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 16, None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(m_display, DefaultScreen(m_display), attributes, &count);
        if (!configs || count == 0)
            return false;
        m_context = glXCreateNewContext(m_display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        const int pbuffer[] = {GLX_PBUFFER_WIDTH, SIZE, GLX_PBUFFER_HEIGHT, SIZE, None};
        m_pbuffer = glXCreatePbuffer(m_display, configs[0], pbuffer);
        XFree(configs);
        return m_context && m_pbuffer && glXMakeContextCurrent(m_display, m_pbuffer, m_pbuffer, m_context);
    }

    ~PbufferContext()
    {
        if (!m_display)
            return;
        // GLX puts off destroying a context while it is current, so it is detached from the thread
        // first.
        glXMakeContextCurrent(m_display, None, None, nullptr);
        if (m_pbuffer)
            glXDestroyPbuffer(m_display, m_pbuffer);
        if (m_context)
            glXDestroyContext(m_display, m_context);
        // The display stays open: closing it unloads the driver, whose own
        // leaks would then show without the names the suppressions match.
    }

private:
    Display* m_display = nullptr;
    GLXContext m_context = nullptr;
    GLXPbuffer m_pbuffer = 0;
};

using Pixel = std::array<int, 4>;

Pixel pixelAt(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// A quad over the whole view in yellow-ish vertex colour, texture
// coordinates from 0 to 1.
void drawQuad()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Immediate mode supplies the attributes that the Cg programs receive as POSITION, COLOR0 and
    // TEXCOORD0. The corners at -1 and 1 fill the view as long as no transform moves them.
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
}

// The tolerance of 2 absorbs rounding: half of 255 is 127.5 and may be stored as 127 or 128.
void expectNear(const Pixel& actual, const Pixel& expected)
{
    // Red, green and blue: the buffer may have no alpha of its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 2) << "component " << i;
}

// Both uniforms belong to the entry point and have no initial value, so a test has to set them
// before drawing, which setIdentity() does.
const char* VERTEX = "struct Out { float4 position : POSITION; float4 color : COLOR0; float2 uv : TEXCOORD0; };\n"
                     "Out main(float4 p : POSITION, float4 c : COLOR0, float2 uv : TEXCOORD0,\n"
                     "         uniform float4x4 transform, uniform float4 scale)\n"
                     "{ Out o; o.position = mul(transform, p); o.color = c * scale; o.uv = uv; return o; }";

const char* FRAGMENT = "uniform float4 tint;\n"
                       "float4 main(float4 c : COLOR0) : COLOR { return c * tint; }";

class CgGLBindingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_gl = new PbufferContext;
        s_open = s_gl->open();
    }
    static void TearDownTestSuite()
    {
        delete s_gl;
        s_gl = nullptr;
    }

    void SetUp() override
    {
        // TearDown() runs after a skip as well, so it tests s_open again before it touches OpenGL
        // or the null Cg context.
        if (!s_open)
            GTEST_SKIP() << "no OpenGL context";
        glViewport(0, 0, SIZE, SIZE);
        m_context = cgCreateContext();
        // Lets a test set values before their program is bound; they are kept with the parameters
        // until then.
        cgSetParameterSettingMode(m_context, CG_DEFERRED_PARAMETER_SETTING);
        cgGetError();
    }

    void TearDown() override
    {
        if (!s_open)
            return;
        // The OpenGL context lives on into the next test, so a profile left enabled would replace
        // the fixed-function stage there.
        cgGLDisableProfile(CG_PROFILE_GLSLV);
        cgGLDisableProfile(CG_PROFILE_GLSLF);
        cgDestroyContext(m_context);
        // OpenGL keeps an error until it is read, so one raised earlier in the test shows up here.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Compiles the entry point "main" and loads it, which must come before bind(). A compile
    // failure is recorded with its listing and gives null; the caller then has to stop, as the
    // tests do with ASSERT_TRUE.
    CGprogram load(const char* source, CGprofile profile)
    {
        CGprogram program = cgCreateProgram(m_context, CG_SOURCE, source, profile, "main", nullptr);
        EXPECT_NE(program, nullptr) << (cgGetLastListing(m_context) ? cgGetLastListing(m_context) : "");
        if (!program)
            return nullptr;
        cgGLLoadProgram(program);
        EXPECT_EQ(cgGetError(), CG_NO_ERROR) << (cgGetLastListing(m_context) ? cgGetLastListing(m_context) : "");
        return program;
    }

    // Gives VERTEX a neutral start: positions unchanged and colour multiplied by 1. Tests that
    // want another transform or scale set it after this call, since it overwrites both. The
    // identity reads the same by rows and by columns.
    void setIdentity(CGprogram vertex)
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        cgGLSetMatrixParameterfc(cgGetNamedParameter(vertex, "transform"), identity);
        cgSetParameter4f(cgGetNamedParameter(vertex, "scale"), 1, 1, 1, 1);
    }

    // The profile comes from the program, so the same helper serves both stages; a stage whose
    // profile is not enabled stays fixed-function.
    void bind(CGprogram program)
    {
        cgGLEnableProfile(cgGetProgramProfile(program));
        cgGLBindProgram(program);
        EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    }

    static PbufferContext* s_gl;
    static bool s_open;
    CGcontext m_context = nullptr;
};

PbufferContext* CgGLBindingTest::s_gl = nullptr;
bool CgGLBindingTest::s_open = false;

TEST_F(CgGLBindingTest, VertexAndFragmentProgramsDrawTogether)
{
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    CGprogram fragment = load(FRAGMENT, CG_PROFILE_GLSLF);
    ASSERT_TRUE(vertex && fragment);
    setIdentity(vertex);
    cgSetParameter4f(cgGetNamedParameter(vertex, "scale"), 0.5f, 1, 1, 1);
    cgSetParameter4f(cgGetNamedParameter(fragment, "tint"), 1, 0.5f, 1, 1);
    bind(vertex);
    bind(fragment);
    drawQuad();
    // The quad's (1, 1, 0) times scale (0.5, 1, 1) gives (0.5, 1, 0), and times tint (1, 0.5, 1)
    // gives (0.5, 0.5, 0), or 128, 128, 0. Halving a different component in each stage shows that
    // both took part.
    expectNear(pixelAt(SIZE / 2, SIZE / 2), {128, 128, 0, 255});
}

TEST_F(CgGLBindingTest, AGlobalOnlyTheOtherStageSetsKeepsItsValue)
{
    // Both programs come from one text, so both declare the global; only the
    // vertex program sets it, and the fragment program's unset copy must not
    // overwrite it in the shared program object.
    const char* both = "uniform float4 scale;\n"
                       "struct Out { float4 position : POSITION; float4 color : COLOR0; };\n"
                       "Out shade(float4 p : POSITION, float4 c : COLOR0) { Out o; o.position = p; o.color = c * scale;"
                       " return o; }\n"
                       "float4 paint(float4 c : COLOR0) : COLOR { return c; }\n";
    CGprogram vertex = cgCreateProgram(m_context, CG_SOURCE, both, CG_PROFILE_GLSLV, "shade", nullptr);
    CGprogram fragment = cgCreateProgram(m_context, CG_SOURCE, both, CG_PROFILE_GLSLF, "paint", nullptr);
    ASSERT_TRUE(vertex && fragment);
    cgGLLoadProgram(vertex);
    cgGLLoadProgram(fragment);
    cgSetParameter4f(cgGetNamedParameter(vertex, "scale"), 0.5f, 1, 1, 1);
    bind(vertex);
    bind(fragment);
    drawQuad();
    // The quad's (1, 1, 0) times the vertex program's scale (0.5, 1, 1) is (0.5, 1, 0), which
    // paint() passes on unchanged.
    expectNear(pixelAt(SIZE / 2, SIZE / 2), {128, 255, 0, 255});
}

TEST_F(CgGLBindingTest, VertexProgramAloneKeepsTheFixedFunctionFragments)
{
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    ASSERT_TRUE(vertex);
    setIdentity(vertex);
    cgSetParameter4f(cgGetNamedParameter(vertex, "scale"), 0, 1, 1, 1);
    bind(vertex);
    drawQuad();
    expectNear(pixelAt(4, 4), {0, 255, 0, 255});
}

TEST_F(CgGLBindingTest, MulUsesRowsOfTheMatrix)
{
    // A translation by +1 in x, given column by column: the quad covers only
    // the right half of the view.
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    ASSERT_TRUE(vertex);
    setIdentity(vertex);
    // In column order the last four numbers are the fourth column, (1, 0, 0, 1). mul() with the
    // matrix on the left then adds 1 to x, moving the quad from -1..1 to 0..2.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    cgGLSetMatrixParameterfc(cgGetNamedParameter(vertex, "transform"), translate);
    bind(vertex);
    drawQuad();
    // With SIZE at 32 the two samples are x = 8, left at the clear colour, and x = 24, covered by
    // the quad.
    expectNear(pixelAt(SIZE / 4, SIZE / 2), {0, 0, 0, 0});
    expectNear(pixelAt(3 * SIZE / 4, SIZE / 2), {255, 255, 0, 255});
}

TEST_F(CgGLBindingTest, DeferredValuesSurviveSwitchingPrograms)
{
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    CGprogram red = load(FRAGMENT, CG_PROFILE_GLSLF);
    CGprogram blue = load("float4 main() : COLOR { return float4(0, 0, 1, 1); }", CG_PROFILE_GLSLF);
    ASSERT_TRUE(vertex && red && blue);
    setIdentity(vertex);
    bind(vertex);
    cgSetParameter4f(cgGetNamedParameter(red, "tint"), 1, 0, 0, 1);  // set before the program is bound
    bind(red);
    unsigned first = cgGLGetActiveProgramObject();
    drawQuad();
    expectNear(pixelAt(4, 4), {255, 0, 0, 255});

    bind(blue);
    drawQuad();
    expectNear(pixelAt(4, 4), {0, 0, 255, 255});

    bind(red);  // the cached pair again, its value uploaded anew
    EXPECT_EQ(cgGLGetActiveProgramObject(), first);
    drawQuad();
    expectNear(pixelAt(4, 4), {255, 0, 0, 255});

    cgSetParameter4f(cgGetNamedParameter(red, "tint"), 0, 1, 0, 1);  // in use: reaches it at once
    drawQuad();
    expectNear(pixelAt(4, 4), {0, 255, 0, 255});
}

TEST_F(CgGLBindingTest, SamplersReadTheTextureOfTheirUnit)
{
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    CGprogram fragment = load("sampler2D first; sampler2D picture : TEXUNIT2;\n"
                              "float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(picture, uv) + tex2D(first, uv) * 0; }",
                              CG_PROFILE_GLSLF);
    ASSERT_TRUE(vertex && fragment);
    setIdentity(vertex);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char texel[4] = {10, 200, 30, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minification filter wants mipmaps; with its single level the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Unbinding here leaves it to cgGLEnableTextureParameter() to bind the texture, on unit 2.
    glBindTexture(GL_TEXTURE_2D, 0);

    CGparameter picture = cgGetNamedParameter(fragment, "picture");
    CGparameter first = cgGetNamedParameter(fragment, "first");
    EXPECT_EQ(cgGLGetTextureUnit(picture), 2);
    EXPECT_EQ(cgGLGetTextureUnit(first), 0);
    cgGLSetTextureParameter(picture, texture);
    cgGLEnableTextureParameter(picture);
    cgGLEnableTextureParameter(first);  // no texture: skipped with a warning
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);  // the active unit is left as it was
    GLint boundOnUnit0 = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundOnUnit0);
    EXPECT_EQ(boundOnUnit0, 0);  // the skipped sampler bound nothing

    bind(vertex);
    bind(fragment);
    drawQuad();
    // The lookup through first is multiplied by 0, so the pixel is the texel itself; its three
    // different components would give away swapped channels.
    expectNear(pixelAt(SIZE / 2, SIZE / 2), {10, 200, 30, 255});
    glDeleteTextures(1, &texture);
}

// tex2Dproj on a depth texture reads the depth while comparison is off, and
// the comparison's result while it is on: the program switches to a shadow
// sampler when it meets the compare mode, and back again without it.
TEST_F(CgGLBindingTest, DepthLookupsCompareWhenTheirTextureIsInCompareMode)
{
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    // The projective lookup divides by the fourth component, so uv * 2 and depth * 2 over 2 come
    // back to uv and depth.
    CGprogram fragment = load("sampler2D depthMap;\n"
                              "float4 main(float2 uv : TEXCOORD0, uniform float depth) : COLOR\n"
                              "{ return tex2Dproj(depthMap, float4(uv * 2, depth * 2, 2)); }",
                              CG_PROFILE_GLSLF);
    ASSERT_TRUE(vertex && fragment);
    setIdentity(vertex);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const float stored = 0.5f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &stored);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Intensity mode copies the looked-up value into all four components, so one expected number
    // stands for the whole pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    // The comparison gives 1 when the reference is not greater than the stored 0.5: a depth of
    // 0.25 yields 255 and 0.75 yields 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    CGparameter sampler = cgGetNamedParameter(fragment, "depthMap");
    cgGLSetTextureParameter(sampler, texture);
    cgGLEnableTextureParameter(sampler);
    CGparameter depth = cgGetNamedParameter(fragment, "depth");

    struct Case
    {
        GLint compareMode;
        float depth;
        int expected;
    };
    // The order off, on, on, off makes the program switch both ways and changes the reference
    // depth while comparison stays on.
    const Case cases[] = {
        {GL_NONE, 0.25f, 128},                // the stored depth
        {GL_COMPARE_R_TO_TEXTURE, 0.25f, 255}, // nearer than the stored depth: lit
        {GL_COMPARE_R_TO_TEXTURE, 0.75f, 0},   // behind it: in shadow
        {GL_NONE, 0.75f, 128},
    };
    unsigned plainProgram = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compareMode == GL_NONE ? "comparison off" : "comparison on");
        glBindTexture(GL_TEXTURE_2D, texture);
        // The mode is changed on the texture directly, without telling the cg functions, so the cg
        // calls that follow have to notice it themselves.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, c.compareMode);
        cgSetParameter1f(depth, c.depth);
        bind(vertex);
        bind(fragment);
        drawQuad();
        expectNear(pixelAt(SIZE / 2, SIZE / 2), {c.expected, c.expected, c.expected, c.expected});
        if (c.compareMode == GL_NONE) {
            // Switching back reuses the plain program object.
            if (plainProgram) {
                EXPECT_EQ(cgGLGetActiveProgramObject(), plainProgram);
            }
            plainProgram = cgGLGetActiveProgramObject();
        } else {
            EXPECT_NE(cgGLGetActiveProgramObject(), plainProgram);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(CgGLBindingTest, FragmentProgramWithTheFixedFunctionVertexStage)
{
    CGprogram fragment = load("float4 main(float4 c : COLOR0) : COLOR { return c.bgra; }", CG_PROFILE_GLSLF);
    ASSERT_TRUE(fragment);
    bind(fragment);
    drawQuad();
    // The swizzle swaps red and blue: (1, 1, 0) becomes (0, 1, 1). No vertex program is bound, so
    // the quad gets its place from the fixed-function matrices.
    expectNear(pixelAt(4, 4), {0, 255, 255, 255});
}

TEST_F(CgGLBindingTest, ProgramsOfAnEffectPassDraw)
{
    const char* effectText =
        "float4 tint = {0, 0, 1, 1};\n"
        "float4 v(float4 p : POSITION, out float4 c : COLOR0) : POSITION { c = float4(1, 0, 0, 1); return p; }\n"
        "float4 f(float4 c : COLOR0) : COLOR { return c + tint; }\n"
        "technique T { pass P { VertexProgram = compile arbvp1 v(); FragmentProgram = compile arbfp1 f(); } }";
    CGeffect effect = cgCreateEffect(m_context, effectText, nullptr);
    ASSERT_NE(effect, nullptr) << cgGetLastListing(m_context);
    CGpass pass = cgGetFirstPass(cgGetFirstTechnique(effect));
    for (const char* state : {"VertexProgram", "FragmentProgram"}) {
        CGprogram program = cgGetProgramStateAssignmentValue(cgGetNamedStateAssignment(pass, state));
        cgGLLoadProgram(program);
        bind(program);
    }
    drawQuad();
    // v() ignores the quad's colour and writes red, (1, 0, 0); f() adds tint, (0, 0, 1), which
    // makes (1, 0, 1).
    expectNear(pixelAt(4, 4), {255, 0, 255, 255});  // the uniform's initial value reached the program
}

TEST_F(CgGLBindingTest, IntrinsicsKeepCgMeaningsOnTheCard)
{
    // fmod keeps the dividend's sign: fmod(-3.5, 2) is -1.5, not 0.5.
    CGprogram fragment = load("uniform float a = -3.5;\n"
                              "float4 main() : COLOR { return float4(fmod(a, 2) + 2, frac(-a), saturate(-a), 1); }",
                              CG_PROFILE_GLSLF);
    ASSERT_TRUE(fragment);
    bind(fragment);
    drawQuad();
    // fmod(-3.5, 2) + 2 is -1.5 + 2 = 0.5, or 128; a remainder with the divisor's sign would give
    // 2.5 and clamp to 255. frac(3.5) is 0.5, again 128, and saturate(3.5) is 1.
    expectNear(pixelAt(4, 4), {128, 128, 255, 255});
}

TEST_F(CgGLBindingTest, DestroyedProgramsLeaveTheBindingClean)
{
    CGprogram vertex = load(VERTEX, CG_PROFILE_GLSLV);
    ASSERT_TRUE(vertex);
    setIdentity(vertex);
    bind(vertex);
    EXPECT_NE(cgGLGetActiveProgramObject(), 0u);
    // The program is destroyed while still bound, so the binding has to drop the linked object and
    // leave OpenGL with no current program.
    cgDestroyProgram(vertex);
    EXPECT_EQ(cgGLGetActiveProgramObject(), 0u);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    cgGLBindProgram(vertex);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROGRAM_HANDLE_ERROR);
}

// Made before main, so before the binding's first use: the programs it keeps
// are destroyed at exit after the binding's own statics would be.
struct ProgramsKeptTillExit
{
    // Stays null in the parent process, where the destructor then does nothing; the child of the
    // exit test sets it.
    CGcontext context = nullptr;
    ~ProgramsKeptTillExit()
    {
        if (context)
            cgDestroyContext(context);
    }
} g_keptTillExit;

TEST_F(CgGLBindingTest, ProgramsOutlivingTheBindingAtExitAreDestroyedSafely)
{
    // A fresh process, in which the binding is first used by the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit() destroys statics in reverse order of construction: those the binding makes at
    // first use go before g_keptTillExit, whose destructor then destroys the programs. A crash
    // there would change the exit status. Code 2 sets apart a pair that never linked.
    EXPECT_EXIT(
        {
            g_keptTillExit.context = cgCreateContext();
            CGcontext context = g_keptTillExit.context;
            CGprogram vertex = cgCreateProgram(context, CG_SOURCE, VERTEX, CG_PROFILE_GLSLV, "main", nullptr);
            CGprogram fragment =
                cgCreateProgram(context, CG_SOURCE, FRAGMENT, CG_PROFILE_GLSLF, "main", nullptr);
            cgGLLoadProgram(vertex);
            cgGLLoadProgram(fragment);
            bind(vertex);
            bind(fragment);
            // The pair is linked, so the binding holds a link to forget.
            if (cgGLGetActiveProgramObject() == 0)
                std::exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
