/*
 * Builds the capability record of the installed OpenGL driver. fillCapabilities reads the
 * identification strings, tests the extensions, reads limits and derives flags that depend on
 * those tests, then applies corrections for particular renderers and for Mesa. The order matters,
 * since has() answers from the extension array that testExtensions fills. Static flags limit the
 * extension and driver logs to the first run, while a further one holds the Mesa switch.
 * queryOpenGLCapabilities wraps this for callers that want a new record.
 */
#include "quarn/opengl/opengldisplaycaps.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <iterator>
#include <string_view>

#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldriver.h"

namespace quarn::opengl {

namespace {

// Indexed by OpenGLDisplayCaps::Extension, so both lists must keep the same order. The assertion
// below compares only their lengths and would not notice two swapped entries.
constexpr const char* EXTENSION_NAMES[] = {
    "GL_ARB_color_buffer_float",
    "GL_ARB_debug_output",
    "GL_ARB_depth_texture",
    "GL_ARB_draw_buffers",
    "GL_ARB_fragment_program",
    "GL_ARB_fragment_shader",
    "GL_ARB_half_float_pixel",
    "GL_ARB_imaging",
    "GL_ARB_multisample",
    "GL_ARB_multitexture",
    "GL_ARB_occlusion_query",
    "GL_ARB_point_parameters",
    "GL_ARB_point_sprite",
    "GL_ARB_shader_objects",
    "GL_ARB_shadow",
    "GL_ARB_texture_compression",
    "GL_ARB_texture_cube_map",
    "GL_ARB_texture_float",
    "GL_ARB_texture_non_power_of_two",
    "GL_ARB_texture_rectangle",
    "GL_ARB_vertex_buffer_object",
    "GL_ARB_vertex_program",
    "GL_ARB_vertex_shader",
    "GL_ATI_vertex_array_object",
    "GL_EXT_compiled_vertex_array",
    "GL_EXT_fog_coord",
    "GL_EXT_framebuffer_blit",
    "GL_EXT_framebuffer_multisample",
    "GL_EXT_framebuffer_object",
    "GL_EXT_framebuffer_sRGB",
    "GL_EXT_paletted_texture",
    "GL_EXT_secondary_color",
    "GLX_EXT_swap_control_tear",
    "GL_EXT_texture3D",
    "GL_EXT_texture_compression_s3tc",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_rectangle",
    "GL_EXT_texture_sRGB",
    "GL_NV_vertex_array_range",
    "GL_SGIS_generate_mipmap",
};
static_assert(std::size(EXTENSION_NAMES) == OpenGLDisplayCaps::OGL_EXTENSION_COUNT);

struct VendorPrefix
{
    const char* prefix;
    std::int32_t vendor;
};

// The first prefix that matches wins.
constexpr VendorPrefix VENDOR_PREFIXES[] = {
    {"ATI", quarn::graphics::DisplayCaps::VENDOR_ATI},
    {"NVIDIA", quarn::graphics::DisplayCaps::VENDOR_NVIDIA},
    {"Intel", quarn::graphics::DisplayCaps::VENDOR_INTEL},
    {"Mesa", quarn::graphics::DisplayCaps::VENDOR_MESA},
    {"Microsoft", quarn::graphics::DisplayCaps::VENDOR_MICROSOFT},
    {"SiS", quarn::graphics::DisplayCaps::VENDOR_SIS},
};

// Compared with the start of GL_RENDERER, case included: "Quadro FX" matches, while a name with
// "Quadro" further along does not.
constexpr const char* UNSTABLE_VBO_RENDERERS[] = {"ATI Mobility Radeon", "MOBILITY RADEON 7500", "Quadro"};
constexpr const char* UNRELIABLE_MIPMAP_RENDERERS[] = {"Intel 845G", "Intel 854G", "Intel 915G",
                                                       "MOBILITY RADEON 57", "MOBILITY RADEON 90"};

bool s_extensionsLogged = false;
bool s_driverLogged = false;
bool s_mesaFramebufferObjectsDisabled = false;

// A null text matches nothing, which covers a driver that returns no string. A text shorter than
// the prefix compares unequal.
bool startsWith(const char* text, std::string_view prefix)
{
    return text && std::string_view(text).substr(0, prefix.size()) == prefix;
}

template <size_t N> bool startsWithAny(const char* text, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes)
        if (startsWith(text, prefix))
            return true;
    return false;
}

// A null or unlisted vendor string ends as VENDOR_OTHER.
std::int32_t vendorOf(const char* vendor)
{
    for (const VendorPrefix& entry : VENDOR_PREFIXES)
        if (startsWith(vendor, entry.prefix))
            return entry.vendor;
    return quarn::graphics::DisplayCaps::VENDOR_OTHER;
}

void testExtensions(OpenGLDisplayCaps& caps)
{
    // The window-system extension goes last.
    auto test = [&caps](int index) {
        const char* name = EXTENSION_NAMES[index];
        caps.extensions[index] = isExtensionSupported(name);
        if (!s_extensionsLogged) {
            std::string_view shortName(name);
            // Cuts through the first underscore, so "GL_ARB_imaging" is logged as "ARB_imaging"
            // and "GLX_EXT_swap_control_tear" as "EXT_swap_control_tear".
            shortName.remove_prefix(shortName.find('_') + 1);
            QUARN_LOG(LOG_DEBUG) << (caps.extensions[index] ? "Supports " : "Does not support ") << shortName
                                 << std::endl;
        }
    };
    for (int i = 0; i < OpenGLDisplayCaps::OGL_EXTENSION_COUNT; ++i)
        if (i != OpenGLDisplayCaps::OGL_EXT_SWAP_CONTROL_TEAR)
            test(i);
    test(OpenGLDisplayCaps::OGL_EXT_SWAP_CONTROL_TEAR);
    // Set after the last test, so the first run logs every extension and later runs only refill
    // the record.
    s_extensionsLogged = true;
}

// Both extensions answer in kilobytes and the result is in megabytes: 2097152 becomes 2048. The
// ATI query gives the texture memory free at that moment, not the card's total. Without either
// extension, or with an answer of 0 or less, the result is 0.
std::uint32_t getVideoMemory(OpenGLDriver& driver)
{
    int kilobytes = 0;
    if (isExtensionSupported("GL_NVX_gpu_memory_info"))
        kilobytes = driver.getInteger(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX);
    else if (isExtensionSupported("GL_ATI_meminfo"))
        kilobytes = driver.getInteger(GL_TEXTURE_FREE_MEMORY_ATI);
    return kilobytes > 0 ? static_cast<std::uint32_t>(kilobytes / 1024) : 0;
}

// Needs the extension array filled. A limit that belongs to an extension is queried only when that
// extension is present, because OpenGL records an error for a name it does not know; otherwise a
// fallback is stored.
void readLimits(OpenGLDisplayCaps& caps, OpenGLDriver& driver)
{
    using C = OpenGLDisplayCaps;
    caps.maxLights = driver.getInteger(GL_MAX_LIGHTS);
    // With fragment programs the number of image units counts, which can be larger than the number
    // of fixed-function units asked for in the next branch.
    if (caps.has(C::OGL_ARB_FRAGMENT_PROGRAM))
        caps.textureUnits = driver.getInteger(GL_MAX_TEXTURE_IMAGE_UNITS_ARB);
    else if (caps.has(C::OGL_ARB_MULTITEXTURE))
        caps.textureUnits = driver.getInteger(GL_MAX_TEXTURE_UNITS_ARB);
    else
        caps.textureUnits = 1;
    caps.maxTextureSize = driver.getInteger(GL_MAX_TEXTURE_SIZE);
    caps.max3DTextureSize =
        caps.has(C::OGL_EXT_TEXTURE3D) ? driver.getInteger(GL_MAX_3D_TEXTURE_SIZE_EXT) : 0;
    // Falls back to the texture limit, so maxTextureSize has to be read before this.
    caps.maxRenderBufferSize = caps.has(C::OGL_EXT_FRAMEBUFFER_OBJECT)
                                   ? driver.getInteger(GL_MAX_RENDERBUFFER_SIZE_EXT)
                                   : caps.maxTextureSize;
    caps.maxPointSize = caps.has(C::OGL_ARB_POINT_PARAMETERS) ? driver.getFloat(GL_POINT_SIZE_MAX_ARB) : 1.0f;
    caps.maxAnisotropy = caps.has(C::OGL_EXT_TEXTURE_FILTER_ANISOTROPIC)
                             ? driver.getFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
                             : 1.0f;
    caps.maxSamples =
        caps.has(C::OGL_EXT_FRAMEBUFFER_MULTISAMPLE) ? driver.getInteger(GL_MAX_SAMPLES_EXT) : 0;
}

void deriveFlags(OpenGLDisplayCaps& caps, OpenGLDriver& driver)
{
    using C = OpenGLDisplayCaps;
    caps.vertexPrograms = caps.has(C::OGL_ARB_VERTEX_PROGRAM) || caps.has(C::OGL_ARB_VERTEX_SHADER);
    caps.fragmentPrograms = caps.has(C::OGL_ARB_FRAGMENT_PROGRAM) || caps.has(C::OGL_ARB_FRAGMENT_SHADER);
    caps.occlusionQueries = caps.has(C::OGL_ARB_OCCLUSION_QUERY);
    // Textures of any size became part of core OpenGL in 2.0, so the version is enough even when
    // the extension is not listed.
    caps.nonPowerOfTwoTextures = caps.has(C::OGL_ARB_TEXTURE_NON_POWER_OF_TWO) || caps.openGLVersion >= 200;
    // Either route will do: the frame-buffer extension brings a call that generates mipmaps, the
    // SGIS one a texture parameter.
    caps.mipmapGeneration = caps.has(C::OGL_EXT_FRAMEBUFFER_OBJECT) || caps.has(C::OGL_SGIS_GENERATE_MIPMAP);
    // A fixed figure, not asked of the driver.
    caps.vertexCacheBytes = 512;
    caps.videoMemory = getVideoMemory(driver);
}

void applyRendererRules(OpenGLDisplayCaps& caps, const char* renderer)
{
    // The flag is only ever raised here. OpenGLDisplayBuffer reads it when it decides on its
    // memory and then keeps to system memory.
    if (startsWithAny(renderer, UNSTABLE_VBO_RENDERERS)) {
        caps.vertexBufferObjectsDisabled = true;
        QUARN_LOG(LOG_INFO) << "Disabling VBO because of unstable/slow driver implementation" << std::endl;
    }
    bool unreliable = startsWithAny(renderer, UNRELIABLE_MIPMAP_RENDERERS);
    // Both flags are assigned either way, so refilling a record for another renderer also clears
    // them.
    caps.driverSideMipmapsDisabled = unreliable;
    caps.mipmapGenerationUnreliable = unreliable;
    if (unreliable)
        QUARN_LOG(LOG_INFO) << "Disabling driver side mipmaps because of unstable driver implementation"
                            << std::endl;
}

// Mesa once shipped frame-buffer objects that did not work; drivers that
// offer the extension today keep them unless the switch says otherwise.
void applyMesaFramebufferRule(OpenGLDisplayCaps& caps)
{
    if (caps.vendor != quarn::graphics::DisplayCaps::VENDOR_MESA)
        return;
    // The ARB extension is not in the table, so it is tested by name. Offering it alone is enough
    // to avoid the warning, but the EXT flag then keeps its tested value.
    bool offered = caps.has(OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_OBJECT) ||
                   isExtensionSupported("GL_ARB_framebuffer_object");
    if (offered && !s_mesaFramebufferObjectsDisabled)
        return;
    // Clears just this flag; the limits and flags worked out earlier from the extension stay as
    // they are.
    caps.extensions[OpenGLDisplayCaps::OGL_EXT_FRAMEBUFFER_OBJECT] = false;
    QUARN_LOG(LOG_WARNING) << "Disabling FBO support because of known problems with Mesa implementation!"
                           << std::endl;
}

void logDriver(const char* vendor, const char* renderer, const char* version, const char* shadingLanguage)
{
    if (s_driverLogged)
        return;
    s_driverLogged = true;
    // Streaming a null character pointer is undefined, so a missing string is logged as empty.
    QUARN_LOG(LOG_INFO) << "Vendor: " << (vendor ? vendor : "") << std::endl;
    QUARN_LOG(LOG_INFO) << "Renderer: " << (renderer ? renderer : "") << std::endl;
    // "GDI Generic" is the renderer name of the software OpenGL that comes with Windows.
    if (renderer && std::strcmp(renderer, "GDI Generic") == 0)
        QUARN_LOG(LOG_WARNING)
            << "You are using a software OpenGL renderer, please install an OpenGL driver from "
               "your graphics card vendor!"
            << std::endl;
    QUARN_LOG(LOG_INFO) << "Version: " << (version ? version : "") << std::endl;
    if (shadingLanguage)
        QUARN_LOG(LOG_INFO) << "GLSL version: " << shadingLanguage << std::endl;
}

// Asks the installed driver, so a substitute set through OpenGLDriver::install can answer in place
// of GLX.
bool hasActiveContext()
{
    return OpenGLDriver::instance().hasCurrentContext();
}

} // namespace

const char* OpenGLDisplayCaps::getExtensionName(Extension extension)
{
    // OGL_EXTENSION_COUNT and values outside the enumeration give null instead of reading past the
    // table.
    return extension >= 0 && extension < OGL_EXTENSION_COUNT ? EXTENSION_NAMES[extension] : nullptr;
}

void fillCapabilities(OpenGLDisplayCaps& caps)
{
    OpenGLDriver& driver = OpenGLDriver::instance();
    const char* vendor = driver.getString(GL_VENDOR);
    const char* renderer = driver.getString(GL_RENDERER);
    const char* version = driver.getString(GL_VERSION);
    int openGLVersion = version ? parseVersion(version) : parseVersion(nullptr);
    // This string exists from OpenGL 2.0 on; an older driver, say version 150, would record an
    // error for the query.
    const char* shadingLanguage =
        openGLVersion >= 200 ? driver.getString(GL_SHADING_LANGUAGE_VERSION) : nullptr;
    driver.drainErrors();

    caps.openGLVersion = openGLVersion;
    caps.coreVersion = openGLVersion;
    caps.shadingLanguageVersion = getShadingLanguageVersion(shadingLanguage);
    caps.revision = 1;
    caps.vendor = vendorOf(vendor);

    // Has to precede the three calls that follow the error drain, as well as the Mesa rule, which
    // also needs the vendor set above.
    testExtensions(caps);
    driver.drainErrors();
    readLimits(caps, driver);
    deriveFlags(caps, driver);
    applyRendererRules(caps, renderer);
    // Errors left by the queries would otherwise surface in a later, unrelated check, such as the
    // one in OpenGLDisplayBuffer::allocateMemory, which throws on any recorded error.
    driver.drainErrors();
    applyMesaFramebufferRule(caps);
    logDriver(vendor, renderer, version, shadingLanguage);
}

// The caller owns the returned record and must delete it. If filling throws, the record is deleted
// here and the exception passes on.
OpenGLDisplayCaps* queryOpenGLCapabilities()
{
    QUARN_ASSERT(hasActiveContext());
    auto* caps = new OpenGLDisplayCaps();
    try {
        fillCapabilities(*caps);
    } catch (...) {
        delete caps;
        throw;
    }
    return caps;
}

// Read while a record is being filled, so a change affects later fills and leaves existing records
// alone.
void setMesaFramebufferObjectsDisabled(bool disabled)
{
    s_mesaFramebufferObjectsDisabled = disabled;
}

bool areMesaFramebufferObjectsDisabled()
{
    return s_mesaFramebufferObjectsDisabled;
}

} // namespace quarn::opengl
