/*
 * Checks the rules that turn driver strings, extension lists and limits into a capability record,
 * without a real OpenGL context. A test sets what the fake driver reports, calls fill() and
 * compares the resulting record. The fake belongs to the fixture and starts fresh for each test,
 * while the Mesa switch lives outside it and has to be reset by hand. The last test goes through
 * queryOpenGLCapabilities instead, which also insists on a current context.
 */
#include "quarn/opengl/opengldisplaycaps.h"

#include <gtest/gtest.h>

#include <memory>

#include "quarn/core/exception.h"
#include "tests/quarn/opengl/fakeopengldriver.h"
#include "tests/support/logcapture.h"

namespace quarn::opengl {
namespace {

using C = OpenGLDisplayCaps;
using quarn::test::LogCapture;
using test::FakeOpenGLDriver;

class DriverRules : public ::testing::Test
{
protected:
    FakeOpenGLDriver m_driver;
    // Declared after m_driver on purpose: members are built in order and destroyed in reverse, so
    // the scope is gone before the driver it was given.
    ScopedOpenGLDriver m_scope{m_driver};

    // Starts from a new record at every call, so nothing from an earlier driver setup can leak
    // into the next result.
    C fill()
    {
        C caps;
        fillCapabilities(caps);
        return caps;
    }
};

TEST_F(DriverRules, VendorIsTheFirstMatchingPrefix)
{
    struct Case
    {
        const char* vendor;
        std::int32_t expected;
    };
    // Matching is by prefix and respects case: "nvidia" in small letters is not recognised.
    // "Advanced Micro Devices, Inc." does not count as ATI either, and an empty string falls
    // through to VENDOR_OTHER.
    const Case cases[] = {
        {"ATI Technologies Inc.", C::VENDOR_ATI},
        {"Advanced Micro Devices, Inc.", C::VENDOR_OTHER},
        {"NVIDIA Corporation", C::VENDOR_NVIDIA},
        {"Intel Open Source Technology Center", C::VENDOR_INTEL},
        {"Mesa/X.org", C::VENDOR_MESA},
        {"Microsoft Corporation", C::VENDOR_MICROSOFT},
        {"SiS", C::VENDOR_SIS},
        {"nvidia", C::VENDOR_OTHER},
        {"", C::VENDOR_OTHER},
    };
    for (const Case& c : cases) {
        m_driver.set(c.vendor, "R", "2.1", "");
        EXPECT_EQ(fill().vendor, c.expected) << c.vendor;
    }
    // Here the entry is gone altogether, unlike the empty string in the table, and the vendor must
    // still come out as VENDOR_OTHER.
    m_driver.strings.erase(GL_VENDOR);
    EXPECT_EQ(fill().vendor, C::VENDOR_OTHER);
}

TEST_F(DriverRules, RendererPrefixesSwitchOffBuffersAndMipmaps)
{
    struct Case
    {
        const char* renderer;
        bool vboOff;
        bool mipmapsOff;
    };
    // Buffers and mipmaps follow separate lists, and no row here trips both. The text must match
    // from its start: "Quadro FX 3000/AGP/SSE2" loses vertex buffers, while "NVIDIA Quadro FX"
    // keeps them. Case counts too, as the mixed-case and upper-case Radeon names show.
    const Case cases[] = {
        {"Quadro FX 3000/AGP/SSE2", true, false},
        {"NVIDIA Quadro FX", false, false},
        {"ATI Mobility Radeon 9600", true, false},
        {"MOBILITY RADEON 7500 DDR x86/SSE2", true, false},
        {"Intel 915G", false, true},
        {"Intel 945G", false, false},
        {"MOBILITY RADEON 9000", false, true},
        {"MOBILITY RADEON 5700", false, true},
        {"GeForce 8800", false, false},
    };
    for (const Case& c : cases) {
        m_driver.set("V", c.renderer, "2.1", "");
        C caps = fill();
        EXPECT_EQ(caps.vertexBufferObjectsDisabled, c.vboOff) << c.renderer;
        EXPECT_EQ(caps.driverSideMipmapsDisabled, c.mipmapsOff) << c.renderer;
        // Both mipmap flags are expected to move together, so one column of the table serves for
        // the two.
        EXPECT_EQ(caps.mipmapGenerationUnreliable, c.mipmapsOff) << c.renderer;
    }
    m_driver.strings.erase(GL_RENDERER);
    EXPECT_FALSE(fill().vertexBufferObjectsDisabled);
}

TEST_F(DriverRules, MesaKeepsFramebufferObjectsItOffersUnlessSwitchedOff)
{
    m_driver.set("Mesa Project", "Software Rasterizer", "2.1 Mesa 7.0", "GL_EXT_framebuffer_object");
    {
        LogCapture log;
        EXPECT_TRUE(fill().has(C::OGL_EXT_FRAMEBUFFER_OBJECT));
        EXPECT_FALSE(log.contains("Disabling FBO support"));
    }
    setMesaFramebufferObjectsDisabled(true);
    {
        LogCapture log;
        C caps = fill();
        // Switched off before the expectations, as soon as the record is filled, so that the
        // setting does not reach other tests.
        setMesaFramebufferObjectsDisabled(false);
        EXPECT_FALSE(caps.has(C::OGL_EXT_FRAMEBUFFER_OBJECT));
        // The derived flag was set before the rule, from what the driver offered.
        EXPECT_TRUE(caps.mipmapGeneration);
        EXPECT_TRUE(
            log.contains("Disabling FBO support because of known problems with Mesa implementation!"));
    }
    // Other vendors ignore the switch.
    setMesaFramebufferObjectsDisabled(true);
    m_driver.set("NVIDIA Corporation", "GeForce", "2.1", "GL_EXT_framebuffer_object");
    C nvidia = fill();
    setMesaFramebufferObjectsDisabled(false);
    EXPECT_TRUE(nvidia.has(C::OGL_EXT_FRAMEBUFFER_OBJECT));
}

TEST_F(DriverRules, MesaWithoutFramebufferObjectsIsWarned)
{
    // The warning appears here although the switch is off: a Mesa driver that does not offer
    // frame-buffer objects is enough to cause it.
    m_driver.set("Mesa Project", "Software Rasterizer", "1.4 Mesa 6.0", "GL_ARB_multitexture");
    LogCapture log;
    EXPECT_FALSE(fill().has(C::OGL_EXT_FRAMEBUFFER_OBJECT));
    EXPECT_TRUE(log.contains("Disabling FBO support"));
}

TEST_F(DriverRules, LimitsFollowTheExtensions)
{
    m_driver.set("V", "R", "1.5", "GL_ARB_multitexture");
    // The driver reports all these limits from the start, including those whose extension is not
    // offered yet. The first record must therefore ignore several of them, and the last one picks
    // them up without any change to the numbers.
    m_driver.integers = {{GL_MAX_LIGHTS, 8},
                         {GL_MAX_TEXTURE_UNITS_ARB, 4},
                         {GL_MAX_TEXTURE_IMAGE_UNITS_ARB, 16},
                         {GL_MAX_TEXTURE_SIZE, 2048},
                         {GL_MAX_3D_TEXTURE_SIZE_EXT, 256},
                         {GL_MAX_RENDERBUFFER_SIZE_EXT, 4096},
                         {GL_MAX_SAMPLES_EXT, 8},
                         {GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, 524288}};
    m_driver.floats = {{GL_POINT_SIZE_MAX_ARB, 64.0f}, {GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 16.0f}};
    C plain = fill();
    EXPECT_EQ(plain.maxLights, 8);
    // Without fragment programs the count comes from GL_MAX_TEXTURE_UNITS_ARB, so it is 4 and not
    // 16.
    EXPECT_EQ(plain.textureUnits, 4);
    EXPECT_EQ(plain.maxTextureSize, 2048);
    EXPECT_EQ(plain.max3DTextureSize, 0);
    // Without frame-buffer objects the reported 4096 is ignored and the limit equals the maximum
    // texture size, 2048.
    EXPECT_EQ(plain.maxRenderBufferSize, 2048);
    EXPECT_EQ(plain.maxPointSize, 1.0f);
    EXPECT_EQ(plain.maxAnisotropy, 1.0f);
    EXPECT_EQ(plain.maxSamples, 0);
    EXPECT_EQ(plain.videoMemory, 0u);
    EXPECT_FALSE(plain.nonPowerOfTwoTextures);
    EXPECT_EQ(plain.vertexCacheBytes, 512);
    EXPECT_EQ(plain.openGLVersion, 150);
    EXPECT_EQ(plain.coreVersion, 150);
    EXPECT_EQ(plain.revision, 1);
    EXPECT_EQ(plain.shadingLanguageVersion, 0);

    // An empty extension list drops multitexturing, so the unit count falls to 1 even though the
    // driver still reports 4 and 16.
    m_driver.set("V", "R", "2.0", "");
    EXPECT_EQ(fill().textureUnits, 1);

    m_driver.set("V", "R", "2.0",
                 "GL_ARB_fragment_program GL_ARB_multitexture GL_EXT_texture3D GL_EXT_framebuffer_object "
                 "GL_ARB_point_parameters GL_EXT_texture_filter_anisotropic GL_EXT_framebuffer_multisample "
                 "GL_NVX_gpu_memory_info GL_ARB_vertex_shader GL_ARB_occlusion_query");
    m_driver.strings[GL_SHADING_LANGUAGE_VERSION] = "1.10";
    C full = fill();
    // With fragment programs offered, the image unit limit of 16 replaces the 4 used before.
    EXPECT_EQ(full.textureUnits, 16);
    EXPECT_EQ(full.max3DTextureSize, 256);
    EXPECT_EQ(full.maxRenderBufferSize, 4096);
    EXPECT_EQ(full.maxPointSize, 64.0f);
    EXPECT_EQ(full.maxAnisotropy, 16.0f);
    EXPECT_EQ(full.maxSamples, 8);
    // The driver reports kilobytes and the record holds megabytes: 524288 / 1024 = 512.
    EXPECT_EQ(full.videoMemory, 512u);
    // The list above names no extension for such textures, yet the flag is set at 2.0, whereas it
    // was clear at 1.5.
    EXPECT_TRUE(full.nonPowerOfTwoTextures);
    EXPECT_TRUE(full.vertexPrograms);
    EXPECT_TRUE(full.fragmentPrograms);
    EXPECT_TRUE(full.occlusionQueries);
    EXPECT_TRUE(full.mipmapGeneration);
    EXPECT_EQ(full.shadingLanguageVersion, 110);
    EXPECT_EQ(full.vendor, C::VENDOR_OTHER);
}

TEST_F(DriverRules, SwapControlTearComesFromTheWindowSystemAndErrorsAreDrained)
{
    m_driver.set("V", "R", "3.1", "");
    // The extension string is empty here and the names are served one at a time by index, as
    // OpenGL 3 and later allow. Finding the vertex buffer extension shows that this list was read.
    m_driver.indexed = true;
    m_driver.indexedExtensions = {"GL_ARB_vertex_buffer_object"};
    m_driver.windowSystemExtensions = "GLX_EXT_swap_control GLX_EXT_swap_control_tear";
    C caps = fill();
    EXPECT_TRUE(caps.has(C::OGL_EXT_SWAP_CONTROL_TEAR));
    EXPECT_TRUE(caps.has(C::OGL_ARB_VERTEX_BUFFER_OBJECT));
    EXPECT_FALSE(caps.has(C::OGL_ARB_MULTITEXTURE));
    // One fill() has run on this fixture, so the count belongs to that single call.
    EXPECT_EQ(m_driver.drained, 3);
}

TEST_F(DriverRules, QueryNeedsACurrentContext)
{
    m_driver.set("V", "R", "2.1", "");
    std::unique_ptr<C> caps(queryOpenGLCapabilities());
    EXPECT_EQ(caps->openGLVersion, 210);
    m_driver.current = false;
    try {
        std::unique_ptr<C> none(queryOpenGLCapabilities());
        // FAIL() returns from the test, so it is reached only if the query did not throw.
        FAIL();
    } catch (const quarn::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("hasActiveContext()"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace quarn::opengl
