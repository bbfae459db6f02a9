#pragma once

#include "quarn/core/exception.h"
#include "quarn/modules/cg/cgruntime.h"

namespace quarn::cg {

// An error of the Cg runtime: its text for the code, then " (", the
// profile's name and ")" when the profile is known.
class CgRuntimeException : public quarn::core::Exception
{
public:
    CgRuntimeException(CGerror error, CGprofile profile, const char* file, int line, const char* function);

    CGerror getError() const { return m_error; }

    static std::string describe(CGerror error, CGprofile profile);

private:
    CGerror m_error;
};

} // namespace quarn::cg
