/*
 * Sends the engine's render states to fixed-function OpenGL. An apply() reads the settings its
 * base class holds, turns engine enum values into GL ones through the getGL functions at the top,
 * and issues the calls, so a context must be current on the calling thread. Where a state is
 * switched off, its parameters in GL mostly stay as they were and are sent again once it is
 * switched on. Calls that come from extensions are made after a check of their function pointer,
 * of a capability copied at construction, or of both.
 */
#include "quarn/opengl/openglrenderstates.h"

#include <GL/gl.h>

#include <algorithm>

#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"

namespace quarn::opengl {

// Shared by the depth, alpha and stencil tests. A value without a case becomes GL_ALWAYS, so an
// unknown function lets fragments pass instead of hiding the geometry.
unsigned getGLCompareFunction(std::int32_t function)
{
    using Depth = quarn::graphics::DepthBufferState;
    switch (function) {
    case Depth::COMPARE_LESS:
        return GL_LESS;
    case Depth::COMPARE_LESS_EQUAL:
        return GL_LEQUAL;
    case Depth::COMPARE_GREATER:
        return GL_GREATER;
    case Depth::COMPARE_GREATER_EQUAL:
        return GL_GEQUAL;
    case Depth::COMPARE_EQUAL:
        return GL_EQUAL;
    case Depth::COMPARE_NOT_EQUAL:
        return GL_NOTEQUAL;
    case Depth::COMPARE_NEVER:
        return GL_NEVER;
    default:
        return GL_ALWAYS;
    }
}

unsigned getGLBlendFactor(std::int32_t factor)
{
    // Indexed by the engine's factor value, so the order here must follow that enum: 4 gives
    // GL_SRC_ALPHA, 5 gives GL_ONE_MINUS_SRC_ALPHA. The last valid index is 14; -1 or 15 gives
    // GL_ONE.
    static const GLenum factors[] = {GL_ZERO,
                                     GL_ONE,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_DST_ALPHA,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_CONSTANT_COLOR,
                                     GL_ONE_MINUS_CONSTANT_COLOR,
                                     GL_CONSTANT_ALPHA,
                                     GL_ONE_MINUS_CONSTANT_ALPHA,
                                     GL_SRC_ALPHA_SATURATE};
    if (factor < 0 || factor >= static_cast<std::int32_t>(std::size(factors)))
        return GL_ONE;
    return factors[factor];
}

unsigned getGLBlendEquation(std::int32_t operation)
{
    // Also indexed by the enum value. GL_MIN and GL_MAX ignore the blend factors.
    static const GLenum equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                       GL_MAX};
    if (operation < 0 || operation >= static_cast<std::int32_t>(std::size(equations)))
        return GL_FUNC_ADD;
    return equations[operation];
}

unsigned getGLLogicOperation(std::int32_t operation)
{
    // In the order of LogicalBlendState::BlendOperation.
    static const GLenum operations[] = {GL_CLEAR,       GL_SET,          GL_COPY,       GL_COPY_INVERTED,
                                        GL_NOOP,        GL_INVERT,       GL_AND,        GL_NAND,
                                        GL_OR,          GL_NOR,          GL_XOR,        GL_EQUIV,
                                        GL_AND_REVERSE, GL_AND_INVERTED, GL_OR_REVERSE, GL_OR_INVERTED};
    // GL_COPY writes the incoming colour unchanged, so an operation outside 0 to 15 acts as if no
    // logic operation were set.
    if (operation < 0 || operation >= static_cast<std::int32_t>(std::size(operations)))
        return GL_COPY;
    return operations[operation];
}

unsigned getGLStencilOperation(std::int32_t operation)
{
    // GL_INCR and GL_DECR stop at the largest value and at zero; they do not wrap around.
    static const GLenum operations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    if (operation < 0 || operation >= static_cast<std::int32_t>(std::size(operations)))
        return GL_KEEP;
    return operations[operation];
}

void OpenGLAlphaBlendState::apply()
{
    if (!isEnabled()) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(getGLBlendFactor(getSourceFactor()), getGLBlendFactor(getDestinationFactor()));
    // The constant colour matters to factors 10 to 13 of the table above, yet it is sent whichever
    // factors are chosen.
    if (glBlendColorEXT) {
        const quarn::graphics::Color& color = getBlendColor();
        glBlendColorEXT(color.r, color.g, color.b, color.a);
        if (glBlendEquationEXT)
            glBlendEquationEXT(getGLBlendEquation(getBlendOperation()));
    }
}

void OpenGLAlphaTestState::apply()
{
    if (isEnabled()) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(getGLCompareFunction(getFunction()), getReference());
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

void OpenGLCullState::apply()
{
    if (getMode() == CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // glCullFace names the side to drop. Which winding counts as front is set by glFrontFace,
        // which is not called here, so this mapping depends on that setting.
        glCullFace(getMode() == CULL_CW ? GL_FRONT : GL_BACK);
    }
    // Clip planes travel with the cull state. GL transforms a plane by the inverse of the
    // modelview matrix current at glClipPlane, so that matrix must be in place before apply(). The
    // plane (0, 1, 0) with distance -2 keeps points whose y is at least 2.
    for (std::uint32_t i = 0; i < CLIP_PLANE_COUNT; ++i) {
        const GLenum name = GL_CLIP_PLANE0 + i;
        GLdouble equation[4] = {0.0, 0.0, 0.0, 0.0};
        if (isClipPlaneEnabled(i)) {
            const ClipPlane& plane = getClipPlane(i);
            equation[0] = plane.x;
            equation[1] = plane.y;
            equation[2] = plane.z;
            equation[3] = plane.distance;
            glEnable(name);
        } else {
            glDisable(name);
        }
        glClipPlane(name, equation);
    }
}

void OpenGLDepthBufferState::apply()
{
    if (isEnabled()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(getGLCompareFunction(getFunction()));
    } else {
        // With the depth test off GL writes no depth either, whatever the mask below says. Writing
        // without testing needs the test enabled with GL_ALWAYS.
        glDisable(GL_DEPTH_TEST);
    }
    // The mask also governs glClear on the depth buffer.
    glDepthMask(isWritable() ? GL_TRUE : GL_FALSE);
    if (getPolygonOffsetFactor() != 0.0f || getPolygonOffsetUnits() != 0.0f) {
        glPolygonOffset(getPolygonOffsetFactor(), getPolygonOffsetUnits());
        glEnable(GL_POLYGON_OFFSET_FILL);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void OpenGLShadeState::apply()
{
    // Fixed-function GL has no per-pixel lighting, so Phong falls back to the same interpolation
    // as Gouraud. Other modes leave the shade model alone.
    if (getMode() == SHADE_FLAT)
        glShadeModel(GL_FLAT);
    else if (getMode() == SHADE_GOURAUD || getMode() == SHADE_PHONG)
        glShadeModel(GL_SMOOTH);
    // Normals are rescaled to unit length after the modelview transform; without this a scaled
    // model is lit too bright or too dark.
    if (getNormalizeNormals())
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);
}

// The needed values are copied, so caps must be filled in before construction and is not referred
// to afterwards.
OpenGLFillState::OpenGLFillState(quarn::graphics::RenderStateCache* cache, const OpenGLDisplayCaps& caps)
    : FillState(cache), m_deviceMaxPointSize(caps.maxPointSize),
      m_pointParameters(caps.has(OpenGLDisplayCaps::OGL_ARB_POINT_PARAMETERS)),
      m_pointSprites(caps.has(OpenGLDisplayCaps::OGL_ARB_POINT_SPRITE))
{
}

void OpenGLFillState::apply()
{
    GLenum polygonMode = GL_FILL;
    switch (getMode()) {
    case FILL_SOLID:
        polygonMode = GL_FILL;
        break;
    case FILL_WIREFRAME:
        polygonMode = GL_LINE;
        break;
    case FILL_POINTS:
        polygonMode = GL_POINT;
        break;
    default:
        // An unlisted mode leaves the settings below untouched too, including the colour mask and
        // point size.
        return;
    }
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glLineWidth(getLineWidth());
    if (getLineSmooth())
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
    // One byte per channel, red in the highest.
    const std::uint32_t mask = getColorMask();
    // A channel is written only if its whole byte is set: 0xFFFFFF00 writes red, green and blue
    // but not alpha, and a byte of 0x80 counts as off.
    const auto writes = [mask](int shift) { return ((mask >> shift) & 0xFFu) == 0xFFu ? GL_TRUE : GL_FALSE; };
    glColorMask(writes(24), writes(16), writes(8), writes(0));
    glPointSize(std::min(getPointSize(), m_deviceMaxPointSize));
    if (m_pointParameters && glPointParameterfvARB && glPointParameterfARB) {
        // x, y and z are the constant, linear and quadratic terms; GL divides the size by the
        // square root of their sum over distance. With (0, 0, 1), size 10 at distance 5 becomes 2.
        const quarn::math::Vector attenuation = getPointDistanceAttenuation();
        const GLfloat values[3] = {attenuation.x, attenuation.y, attenuation.z};
        glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, values);
        glPointParameterfARB(GL_POINT_SIZE_MIN_ARB, getMinPointSize());
        const float maximum = getMaxPointSize();
        // A negative maximum means no limit of its own. With a device limit of 64, -1 and 100 both
        // give 64, while 32 stays 32.
        glPointParameterfARB(GL_POINT_SIZE_MAX_ARB, maximum < 0.0f || maximum > m_deviceMaxPointSize
                                                        ? m_deviceMaxPointSize
                                                        : maximum);
    }
    if (m_pointSprites) {
        if (!getPointSprites()) {
            glDisable(GL_POINT_SPRITE_ARB);
        } else {
            glEnable(GL_POINT_SPRITE_ARB);
            // GL's default origin for sprite coordinates is the upper left; this puts t = 0 at the
            // bottom edge.
            if (m_pointParameters && glPointParameteri)
                glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
        }
    }
}

void OpenGLFogState::apply()
{
    if (getMode() == FOG_NONE) {
        glDisable(GL_FOG);
        return;
    }
    glEnable(GL_FOG);
    GLint mode = 0;
    switch (getMode()) {
    case FOG_LINEAR:
        mode = GL_LINEAR;
        break;
    case FOG_EXP:
        mode = GL_EXP;
        break;
    case FOG_EXP2:
        mode = GL_EXP2;
        break;
    default:
        return;
    }
    const quarn::graphics::Color& color = getColor();
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glFogi(GL_FOG_MODE, mode);
    glFogfv(GL_FOG_COLOR, values);
    // Density serves the two exponential modes, start and end the linear one. With start 10 and
    // end 50, a fragment at distance 20 keeps (50 - 20) / 40 = 75% of its own colour.
    glFogf(GL_FOG_DENSITY, getDensity());
    glFogf(GL_FOG_END, getEnd());
    glFogf(GL_FOG_START, getStart());
}

void OpenGLLightState::apply()
{
    if (isEnabled())
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

void OpenGLLogicalBlendState::apply()
{
    if (!isEnabled()) {
        glDisable(GL_COLOR_LOGIC_OP);
        return;
    }
    // While the colour logic operation is on, GL skips blending even if GL_BLEND is enabled.
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(getGLLogicOperation(getOperation()));
}

void OpenGLMaterialState::apply()
{
    const auto send = [](GLenum parameter, const quarn::graphics::Color& color) {
        const GLfloat values[4] = {color.r, color.g, color.b, color.a};
        glMaterialfv(GL_FRONT_AND_BACK, parameter, values);
    };
    send(GL_AMBIENT, getAmbient());
    send(GL_DIFFUSE, getDiffuse());
    send(GL_SPECULAR, getSpecular());
    // GL rejects a shininess outside 0 to 128 with an error and keeps the old value, hence the
    // clamp.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(getShininess(), 0.0f, 128.0f));
    const quarn::graphics::Color& vertex = getVertexColor();
    // The current colour is used for vertices that bring none of their own.
    glColor4f(vertex.r, vertex.g, vertex.b, vertex.a);
}

void OpenGLStencilBufferState::apply()
{
    if (!isEnabled()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // The mask is applied to both the reference and the stored value before comparing: reference 6
    // with mask 3 compares 2. The reference is the left operand, so GL_LESS passes when it is
    // below the stored value.
    glStencilFunc(getGLCompareFunction(getFunction()), getReference(), getMask());
    // The order is stencil fail, depth fail, depth pass; the last also applies when the depth test
    // is off.
    glStencilOp(getGLStencilOperation(getFailOperation()), getGLStencilOperation(getZFailOperation()),
                getGLStencilOperation(getZPassOperation()));
}

} // namespace quarn::opengl
