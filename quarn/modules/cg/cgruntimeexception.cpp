/*
 * Builds the exception's message before the base class is constructed, from the runtime's text for
 * the code and, when known, the profile's name.
 */
#include "quarn/modules/cg/cgruntimeexception.h"

namespace quarn::cg {

CgRuntimeException::CgRuntimeException(CGerror error, CGprofile profile, const char* file, int line,
                                       const char* function)
    : quarn::core::Exception(describe(error, profile), file, line, function), m_error(error)
{
}

std::string CgRuntimeException::describe(CGerror error, CGprofile profile)
{
    const char* text = cgGetErrorString(error);
    // When the runtime returns null for code 77, the text becomes "Unknown Cg error 77".
    std::string message = text ? text : "Unknown Cg error " + std::to_string(error);
    if (profile != CG_PROFILE_UNKNOWN) {
        if (const char* name = cgGetProfileString(profile))
            message += std::string(" (") + name + ")";
    }
    return message;
}

} // namespace quarn::cg
