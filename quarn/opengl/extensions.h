#pragma once

#include "quarn/opengl/entrypointlist.h"

namespace quarn::system {
class Library;
}

namespace quarn::opengl {

// Process-wide entry points, null until initExtensions ran on a current
// context and null afterwards when the driver does not offer the name.
#define QUARN_DECLARE_ENTRY_POINT(type, name, requirement) extern type name;
QUARN_OPENGL_ENTRY_POINTS(QUARN_DECLARE_ENTRY_POINT)
#undef QUARN_DECLARE_ENTRY_POINT

// Fetches every entry point through the library's symbol lookup; run again
// whenever another context becomes current.
void initExtensions(quarn::system::Library& library);

// Whether the driver offers the extension. The start of the name is not
// tested, so "ARB_multitexture" finds "GL_ARB_multitexture"; extensions of the
// window system ("GLX_...") are found in its own string.
bool isExtensionSupported(const char* name);

// Major * 100 + minor * 10 of a version text such as "2.1 Mesa"; null reads
// GL_VERSION. 120 when the text is missing or does not start "d.d".
int parseVersion(const char* text);

// The shading-language version in the same form: the given text, else
// GL_SHADING_LANGUAGE_VERSION, on OpenGL 2.0 and later; before that 100 with
// ARB_shading_language_100 and 0 without.
int getShadingLanguageVersion(const char* text);

// The next extension test reads the OpenGL version again; for a new context
// or driver.
void forgetKeptVersion();

// Whether a requirement of the entry-point list holds for the installed driver.
bool isRequirementMet(const char* requirement);

} // namespace quarn::opengl
