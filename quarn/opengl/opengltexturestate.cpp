/*
 * Puts a set of texture units into effect on the fixed-function pipeline. apply() first switches
 * texturing off on the leading units, then walks its own units, binds each usable texture and
 * sends the settings through the helpers above it. Filters, wrapping, anisotropy and depth
 * comparison are stored in the bound texture object, while coordinate generation, environment mode
 * and matrix belong to the active unit; so the unit is selected first, the texture bound second
 * and the settings sent last. The state last applied comes from the render state cache and serves
 * to skip repeated work and to release old textures.
 */
#include "quarn/opengl/opengltexturestate.h"

#include <GL/gl.h>

#include <algorithm>

#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglpixelbuffer.h"
#include "quarn/opengl/openglrenderstates.h"

namespace quarn::opengl {

using quarn::graphics::TextureUnit;

namespace {

// The units the fixed-function path resets: at most four.
constexpr int RESET_UNITS = 4;

// Answers null for a unit without a texture, for a pixel buffer of another kind and for a format
// whose byte size is 0. apply() treats all three as an empty unit.
OpenGLPixelBuffer* pixelBufferOf(const TextureUnit& unit)
{
    const quarn::graphics::TextureRefPtr& texture = unit.getTexture();
    if (!texture)
        return nullptr;
    auto* buffer = dynamic_cast<OpenGLPixelBuffer*>(texture->getPixelBuffer());
    return buffer && buffer->getFormat().getByteSize() != 0 ? buffer : nullptr;
}

bool canMipmap(const OpenGLPixelBuffer& buffer)
{
    // A minification filter that reads mipmap levels makes a texture without them incomplete, and
    // OpenGL then draws as if the unit were off. Rectangle textures have no such levels at all.
    return !(buffer.getUsage() & quarn::graphics::PixelBuffer::USAGE_DYNAMIC) && !(buffer.getFlags() & 2) &&
           buffer.getTarget() != GL_TEXTURE_RECTANGLE_ARB &&
           !quarn::graphics::TextureState::isMipmappingDisabled();
}

void setFilters(unsigned target, const TextureUnit& unit, const OpenGLPixelBuffer& buffer)
{
    const GLint magnification = unit.getFilter() == TextureUnit::FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minification filter equals the magnification filter; the switch replaces
    // it when the buffer allows mipmaps.
    GLint minification = magnification;
    if (canMipmap(buffer)) {
        switch (unit.getMipMapping()) {
        case TextureUnit::MIPMAP_NONE:
            minification = magnification;
            break;
        case TextureUnit::MIPMAP_NEAREST:
            minification = GL_LINEAR_MIPMAP_NEAREST;
            break;
        case TextureUnit::MIPMAP_LINEAR:
            minification = GL_LINEAR_MIPMAP_LINEAR;
            break;
        default:
            minification = GL_LINEAR;
            break;
        }
    }
    // Kept by the texture object, not by the unit: if two units share one pixel buffer, the later
    // unit's filters hold for both.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
}

void sendTexGen(const TextureUnit& unit, const OpenGLDisplayCaps& caps)
{
    const std::uint8_t texGen = unit.getSettings().texGen;
    switch (texGen) {
    case TextureUnit::TEXGEN_NONE:
        glDisable(GL_TEXTURE_GEN_Q);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        break;
    case TextureUnit::TEXGEN_SPHERE_MAP:
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        // A sphere map yields just S and T, so generation left on for the other two by an earlier
        // state must go off.
        glDisable(GL_TEXTURE_GEN_Q);
        glDisable(GL_TEXTURE_GEN_R);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        break;
    case TextureUnit::TEXGEN_REFLECTION_MAP:
        // Without cube maps the mode would be an error, so the generation switches stay as they
        // were.
        if (!caps.has(OpenGLDisplayCaps::OGL_ARB_TEXTURE_CUBE_MAP))
            break;
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        glDisable(GL_TEXTURE_GEN_Q);
        glEnable(GL_TEXTURE_GEN_R);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        break;
    case TextureUnit::TEXGEN_EYE_LINEAR_VALUE: {
        // All four coordinates are generated, Q included, so the planes can describe a projection.
        const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
        const GLenum switches[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
        for (int i = 0; i < 4; ++i) {
            glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            // OpenGL transforms an eye plane by the inverse of the modelview matrix current at
            // this call, so the result depends on the matrix in force when apply() runs.
            glTexGenfv(coordinates[i], GL_EYE_PLANE, unit.getSettings().texGenPlanes[i]);
            glEnable(switches[i]);
        }
        break;
    }
    default:
        break;
    }
}

GLint wrapMode(std::uint8_t code)
{
    // Takes a two-bit code; 0 and 1 both mean repeat.
    switch (code) {
    case 2:
        return GL_CLAMP;
    case 3:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

void sendMatrix(const TextureUnit& unit)
{
    // The matrix mode stays at GL_TEXTURE afterwards, so code that loads another matrix next has
    // to select its own mode.
    glMatrixMode(GL_TEXTURE);
    if (unit.isMatrixIdentity()) {
        glLoadIdentity();
        return;
    }
    const float* m = unit.getMatrix();
    // Widens six floats to a column-by-column 4x4 matrix: s' = m[0]s + m[2]t + m[4] and t' = m[1]s
    // + m[3]t + m[5]. With 2, 0, 0, 3, 0.5, 0 the point (1, 1) becomes (2.5, 3). The offsets sit
    // in the last column and so count once for q = 1.
    const GLfloat matrix[16] = {m[0], m[1], 0.0f, 0.0f, m[2], m[3], 0.0f, 0.0f,
                                0.0f, 0.0f, 1.0f, 0.0f, m[4], m[5], 0.0f, 1.0f};
    glLoadMatrixf(matrix);
}

void disableTargets(const OpenGLDisplayCaps& caps)
{
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    // Disabling a target the device does not know is an OpenGL error, hence the tests.
    if (caps.has(OpenGLDisplayCaps::OGL_EXT_TEXTURE3D))
        glDisable(GL_TEXTURE_3D);
    if (caps.has(OpenGLDisplayCaps::OGL_ARB_TEXTURE_CUBE_MAP))
        glDisable(GL_TEXTURE_CUBE_MAP);
}

} // namespace

unsigned OpenGLTextureState::getGLTextureMode(std::uint8_t mode)
{
    switch (mode) {
    case TextureUnit::MODE_DECAL:
        return GL_DECAL;
    case TextureUnit::MODE_BLEND:
        return GL_BLEND;
    case TextureUnit::MODE_REPLACE:
        return GL_REPLACE;
    case TextureUnit::MODE_COMBINE:
        return GL_COMBINE;
    case TextureUnit::MODE_ADD:
        return GL_ADD;
    case TextureUnit::MODE_DOT3:
        return GL_DOT3_RGB_EXT;
    default:
        return GL_MODULATE;
    }
}

void OpenGLTextureState::apply()
{
    const OpenGLDisplayCaps& caps = m_display->getOpenGLCapabilities();
    // Null without a cache or before a first texture state. The cache must still name the former
    // state while apply() runs: were this one recorded beforehand, the early return below would
    // skip all its work.
    const auto* previous = static_cast<const quarn::graphics::TextureState*>(
        getCache() ? getCache()->getCurrentStates().getRenderState(ID_TEXTURE) : nullptr);
    // Already in effect: resetting the units first would only switch its
    // textures off.
    if (previous == this && isEnabled())
        return;
    const bool multitexture = caps.has(OpenGLDisplayCaps::OGL_ARB_MULTITEXTURE) && glActiveTextureARB;
    // Selecting a unit the device lacks is an error; only its own are reset.
    const int deviceUnits = std::max(caps.textureUnits, 1);
    // A device with 2 units has both reset, one with 8 just the first four.
    for (int i = 0; i < std::min(RESET_UNITS, deviceUnits); ++i) {
        if (multitexture)
            glActiveTextureARB(GL_TEXTURE0_ARB + i);
        disableTargets(caps);
    }
    // For a disabled state the reset above is the whole effect.
    if (!isEnabled())
        return;

    // A state with 3 units on a device with 2 sends units 0 and 1 and drops the third.
    const int units = std::min(activeTextureUnits(), deviceUnits);
    for (int i = 0; i < units; ++i) {
        if (multitexture)
            glActiveTextureARB(GL_TEXTURE0_ARB + i);
        const TextureUnit& unit = textureUnit(static_cast<std::uint32_t>(i));
        OpenGLPixelBuffer* buffer = pixelBufferOf(unit);
        if (!buffer) {
            // Reaches what the reset leaves alone: units past the fourth, and targets that
            // disableTargets() does not list, such as rectangle textures.
            if (previous && i < previous->activeTextureUnits()) {
                if (OpenGLPixelBuffer* old =
                        pixelBufferOf(previous->textureUnit(static_cast<std::uint32_t>(i)))) {
                    glDisable(old->getTarget());
                    old->unbind();
                }
            }
            continue;
        }
        const unsigned target = buffer->getTarget();
        glEnable(target);
        // Compiled on first use and bound before any parameter goes out, because glTexParameter
        // calls change the texture bound at that moment.
        if (!buffer->isCompiled())
            buffer->compile(nullptr);
        buffer->bind(0);
        setFilters(target, unit, *buffer);
        if (caps.has(OpenGLDisplayCaps::OGL_EXT_TEXTURE_FILTER_ANISOTROPIC))
            // OpenGL refuses values below 1, which mean no anisotropic filtering.
            glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::max(1.0f, std::min(unit.getAnisotropy(), caps.maxAnisotropy)));
        sendTexGen(unit, caps);
        // S sits in the two lowest bits and T in the next two. A value of 14 gives 2 for S,
        // GL_CLAMP, and 3 for T, GL_CLAMP_TO_EDGE.
        const std::uint8_t wrap = unit.getSettings().wrap;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode(wrap & 3));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode((wrap >> 2) & 3));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                  static_cast<GLint>(getGLTextureMode(unit.getSettings().mode)));
        if (caps.has(OpenGLDisplayCaps::OGL_ARB_POINT_SPRITE))
            glTexEnvi(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB,
                      unit.getSettings().pointSpriteReplace ? GL_TRUE : GL_FALSE);
        // Depth comparison is part of core OpenGL from 1.4 on, which is 140 in this numbering;
        // older contexts would reject these parameters.
        if (caps.openGLVersion >= 140) {
            const auto& settings = unit.getSettings();
            glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC,
                            static_cast<GLint>(getGLCompareFunction(settings.compareFunction)));
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE,
                            settings.compareMode == 1 ? GL_COMPARE_R_TO_TEXTURE : GL_NONE);
            glTexParameteri(target, GL_DEPTH_TEXTURE_MODE,
                            settings.depthTextureMode == 1   ? GL_ALPHA
                            : settings.depthTextureMode == 2 ? GL_INTENSITY
                                                             : GL_LUMINANCE);
        }
        sendMatrix(unit);
    }
}

} // namespace quarn::opengl
