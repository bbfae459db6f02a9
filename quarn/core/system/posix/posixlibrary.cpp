/*
 * Wraps one dynamic loader handle, which open replaces, getSymbol searches and close or the
 * destructor releases.
 */
#include "quarn/core/system/posix/posixlibrary.h"

#include <dlfcn.h>

#include "quarn/core/system/posix/systemexception.h"

namespace quarn::posix {

PosixLibrary::~PosixLibrary()
{
    close();
}

void PosixLibrary::open(const std::string& name)
{
    close();
    // Clears any stale error, so the text read after a failed dlopen belongs to this call.
    dlerror();
    m_handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* text = dlerror();
        QUARN_THROW(SystemException, "Error loading '" + name + "'", text ? text : "unknown error");
    }
}

void* PosixLibrary::getSymbol(const char* name)
{
    if (!m_handle || !name)
        return nullptr;
    return dlsym(m_handle, name);
}

void PosixLibrary::close()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace quarn::posix
