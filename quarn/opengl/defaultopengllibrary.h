#pragma once

#include "quarn/core/system/library.h"

namespace quarn::opengl {

// The symbol lookup of the current OpenGL context. glXGetProcAddressARB hands
// out a stub for any name, so a name of the entry-point list is answered only
// when the driver offers its extension or version, and any other name only
// when the OpenGL library exports it.
class DefaultOpenGLLibrary : public quarn::system::Library
{
public:
    void* getSymbol(const char* name) override;
};

} // namespace quarn::opengl
