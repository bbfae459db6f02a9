#pragma once

// Names of the Xlib and GLX handles for headers that must not pull in Xlib,
// whose macros (None, Bool, Status, ...) break other code.
struct _XDisplay;
struct __GLXcontextRec;
struct __GLXFBConfigRec;

namespace quarn::opengl::x11 {

using XDisplay = ::_XDisplay;
using FBConfigHandle = ::__GLXFBConfigRec*;
using ContextHandle = ::__GLXcontextRec*;
// Windows, pbuffers and colour maps are X resource ids.
using XResource = unsigned long;

} // namespace quarn::opengl::x11
