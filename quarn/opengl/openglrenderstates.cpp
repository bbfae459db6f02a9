#include "quarn/opengl/openglrenderstates.h"

#include <GL/gl.h>

namespace quarn::opengl {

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
        glCullFace(getMode() == CULL_CW ? GL_FRONT : GL_BACK);
    }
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
        glDisable(GL_DEPTH_TEST);
    }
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
    if (getMode() == SHADE_FLAT)
        glShadeModel(GL_FLAT);
    else if (getMode() == SHADE_GOURAUD || getMode() == SHADE_PHONG)
        glShadeModel(GL_SMOOTH);
    if (getNormalizeNormals())
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);
}

} // namespace quarn::opengl
