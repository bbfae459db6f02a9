/*
 * Wraps the POSIX loader: load opens a library, findSymbol looks up addresses in it, and the
 * destructor closes it.
 */
#include "quarn/io/dynamiclibrary.h"

#include <dlfcn.h>

#include "quarn/core/exception.h"

namespace quarn::io {

DynamicLibrary* DynamicLibrary::load(const std::string& path)
{
    // RTLD_NOW makes unresolved functions fail here, not at their first call; RTLD_LOCAL keeps the
    // symbols from libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        QUARN_THROW(quarn::core::Exception, "Couldn't load library '" + path + "': " + (reason ? reason : ""));
    }
    return new DynamicLibrary(path, handle);
}

DynamicLibrary::~DynamicLibrary() { dlclose(m_handle); }

void* DynamicLibrary::findSymbol(const std::string& name) const { return dlsym(m_handle, name.c_str()); }

} // namespace quarn::io
