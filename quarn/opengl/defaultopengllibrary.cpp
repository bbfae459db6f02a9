/*
 * Resolves an OpenGL function name through a table built at compile time: listed names pass a
 * requirement check and go to GLX, the rest go to the dynamic linker.
 */
#include "quarn/opengl/defaultopengllibrary.h"

#include <GL/glx.h>
#include <dlfcn.h>

#include <cstring>

#include "quarn/opengl/extensions.h"

namespace quarn::opengl {

namespace {

struct EntryPoint
{
    const char* name;
    const char* requirement;
};

// Drops the type and turns the name into a string, so the first row becomes {"glGetStringi",
// "3.0"}.
#define QUARN_LIST_ENTRY_POINT(type, name, requirement) {#name, requirement},
constexpr EntryPoint ENTRY_POINTS[] = {QUARN_OPENGL_ENTRY_POINTS(QUARN_LIST_ENTRY_POINT)};
#undef QUARN_LIST_ENTRY_POINT

const EntryPoint* findEntryPoint(const char* name)
{
    for (const EntryPoint& entry : ENTRY_POINTS)
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

} // namespace

void* DefaultOpenGLLibrary::getSymbol(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (const EntryPoint* entry = findEntryPoint(name)) {
        // An unmet requirement ends the lookup here, with no fallback to dlsym even if a loaded
        // library exports the name.
        if (!isRequirementMet(entry->requirement))
            return nullptr;
        return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    }
    // Searches the process's global symbol scope, giving null when nothing there exports the name.
    return dlsym(RTLD_DEFAULT, name);
}

} // namespace quarn::opengl
