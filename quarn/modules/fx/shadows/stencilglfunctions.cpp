/*
 * Fills a table with the OpenGL entry points and shares one changeable copy of it.
 */
#include "quarn/modules/fx/shadows/stencilglfunctions.h"

namespace quarn::fx {

StencilGLFunctions StencilGLFunctions::library()
{
    // The order must follow the struct's fields: swapped entries of equal signature, such as
    // glEnable and glDisable, would still compile.
    return {&glPushAttrib, &glPopAttrib, &glEnable,      &glDisable,  &glColorMask,
            &glDepthMask,  &glDepthFunc, &glStencilFunc, &glStencilOp, &glPolygonMode,
            &glCullFace,   &glColor4f,   &glBlendFunc};
}

StencilGLFunctions& stencilGL()
{
    static StencilGLFunctions functions = StencilGLFunctions::library();
    return functions;
}

} // namespace quarn::fx
