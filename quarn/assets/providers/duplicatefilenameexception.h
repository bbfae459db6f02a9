/*
 * Signals that two different files claim one name; FileSystemProvider throws it while its
 * duplicate check is on.
 */
#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::assets {

class DuplicateFilenameException : public quarn::core::Exception
{
public:
    DuplicateFilenameException(const std::string& firstPath, const std::string& secondPath, const char* file,
                               int line, const char* function);
};

} // namespace quarn::assets
