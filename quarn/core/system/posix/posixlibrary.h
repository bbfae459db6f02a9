#pragma once

#include <string>

#include "quarn/core/system/library.h"

namespace quarn::posix {

// A shared object opened with the dynamic loader.
class PosixLibrary : public quarn::system::Library
{
public:
    PosixLibrary() = default;
    PosixLibrary(const PosixLibrary&) = delete;
    PosixLibrary& operator=(const PosixLibrary&) = delete;
    ~PosixLibrary() override;

    // Opens the named library, closing one opened before. Throws
    // SystemException "Error loading '<name>'" with the loader's text.
    void open(const std::string& name);

    void* getSymbol(const char* name) override;

private:
    void close();

    void* m_handle = nullptr;
};

} // namespace quarn::posix
