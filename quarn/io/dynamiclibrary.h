#pragma once

#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::io {

// A shared library loaded at run time; unloaded when the last reference goes.
class DynamicLibrary : public quarn::core::RefCounted
{
public:
    // Loads the library at path; raises an exception with the loader's reason on failure.
    static DynamicLibrary* load(const std::string& path);
    ~DynamicLibrary() override;

    void* findSymbol(const std::string& name) const;
    const std::string& getPath() const { return m_path; }

private:
    DynamicLibrary(const std::string& path, void* handle) : m_path(path), m_handle(handle) {}

    std::string m_path;
    void* m_handle;
};

using DynamicLibraryRefPtr = quarn::core::RefPtr<DynamicLibrary>;

} // namespace quarn::io
