#pragma once

#include <array>
#include <cstdint>

#include "quarn/graphics/displaycaps.h"

namespace quarn::opengl {

// The capabilities of an OpenGL driver: the common record, the versions, the
// extensions the back end cares about and the switches set for drivers known
// to misbehave.
struct OpenGLDisplayCaps : public quarn::graphics::DisplayCaps
{
    // The extensions, in record order.
    enum Extension {
        OGL_ARB_COLOR_BUFFER_FLOAT,
        OGL_ARB_DEBUG_OUTPUT,
        OGL_ARB_DEPTH_TEXTURE,
        OGL_ARB_DRAW_BUFFERS,
        OGL_ARB_FRAGMENT_PROGRAM,
        OGL_ARB_FRAGMENT_SHADER,
        OGL_ARB_HALF_FLOAT_PIXEL,
        OGL_ARB_IMAGING,
        OGL_ARB_MULTISAMPLE,
        OGL_ARB_MULTITEXTURE,
        OGL_ARB_OCCLUSION_QUERY,
        OGL_ARB_POINT_PARAMETERS,
        OGL_ARB_POINT_SPRITE,
        OGL_ARB_SHADER_OBJECTS,
        OGL_ARB_SHADOW,
        OGL_ARB_TEXTURE_COMPRESSION,
        OGL_ARB_TEXTURE_CUBE_MAP,
        OGL_ARB_TEXTURE_FLOAT,
        OGL_ARB_TEXTURE_NON_POWER_OF_TWO,
        OGL_ARB_TEXTURE_RECTANGLE,
        OGL_ARB_VERTEX_BUFFER_OBJECT,
        OGL_ARB_VERTEX_PROGRAM,
        OGL_ARB_VERTEX_SHADER,
        OGL_ATI_VERTEX_ARRAY_OBJECT,
        OGL_EXT_COMPILED_VERTEX_ARRAY,
        OGL_EXT_FOG_COORD,
        OGL_EXT_FRAMEBUFFER_BLIT,
        OGL_EXT_FRAMEBUFFER_MULTISAMPLE,
        OGL_EXT_FRAMEBUFFER_OBJECT,
        OGL_EXT_FRAMEBUFFER_SRGB,
        OGL_EXT_PALETTED_TEXTURE,
        OGL_EXT_SECONDARY_COLOR,
        OGL_EXT_SWAP_CONTROL_TEAR,
        OGL_EXT_TEXTURE3D,
        OGL_EXT_TEXTURE_COMPRESSION_S3TC,
        OGL_EXT_TEXTURE_FILTER_ANISOTROPIC,
        OGL_EXT_TEXTURE_RECTANGLE,
        OGL_EXT_TEXTURE_SRGB,
        OGL_NV_VERTEX_ARRAY_RANGE,
        OGL_SGIS_GENERATE_MIPMAP,
        OGL_EXTENSION_COUNT
    };

    // The name tested for an extension: "GL_" and the name, or the window
    // system's name for the swap-control one.
    static const char* getExtensionName(Extension extension);

    bool has(Extension extension) const { return extensions[extension]; }

    // Major * 100 + minor * 10 of GL_VERSION.
    std::int32_t openGLVersion = 0;
    // The same number, for callers that ask for the core version.
    std::int32_t coreVersion = 0;
    // Of the shading language, in the same form; 0 without one.
    std::int32_t shadingLanguageVersion = 0;
    // Always 1 once filled.
    std::int32_t revision = 0;
    std::array<bool, OGL_EXTENSION_COUNT> extensions{};
    // Set for drivers whose buffer objects are unstable or slow; the display
    // overwrites it from its setting.
    bool vertexBufferObjectsDisabled = false;
    // Set for drivers whose mipmap generation is unreliable; both the same.
    bool driverSideMipmapsDisabled = false;
    bool mipmapGenerationUnreliable = false;
};

// Fills the record from the installed driver (OpenGLDriver), with the rules
// for known vendors and renderers.
void fillCapabilities(OpenGLDisplayCaps& caps);

// A new record for the current context, which must exist (assertion
// "hasActiveContext()").
OpenGLDisplayCaps* queryOpenGLCapabilities();

// Mesa drivers lose their frame-buffer objects only when they offer neither
// ARB_framebuffer_object nor EXT_framebuffer_object, unless this switch
// (default off) forces the old rule that disabled them on every Mesa driver.
void setMesaFramebufferObjectsDisabled(bool disabled);
bool areMesaFramebufferObjectsDisabled();

} // namespace quarn::opengl
