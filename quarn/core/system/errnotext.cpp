/*
 * Maps an errno value to a fixed English text with a plain switch, so the wording does not depend
 * on the C library or the locale. It takes the value as an argument and never reads errno itself;
 * values without a case share one text.
 */
#include "quarn/core/system/errnotext.h"

#include <cerrno>

namespace quarn::system {

std::string errnoText(int error)
{
    switch (error) {
    case EPERM:
        return "Operation not permitted";
    case ENOENT:
        return "Bad file or directory name";
    case EIO:
        return "I/O error";
    case EAGAIN:
        return "Resource temporarily unavailable";
    case EACCES:
        return "Process lacks access permission";
    case EBUSY:
        return "Resource is busy";
    case EEXIST:
        return "File already exists";
    case EISDIR:
        return "Can't write to a directory";
    case EDOM:
        return "Domain error";
    case ERANGE:
        return "Range error";
    case ENOTEMPTY:
        return "Directory not empty";
    default:
        return "Unknown error";
    }
}

} // namespace quarn::system
