/*
 * Joins the two clashing paths into one message, in the order given, and passes it with the throw
 * location to the base exception.
 */
#include "quarn/assets/providers/duplicatefilenameexception.h"

namespace quarn::assets {

DuplicateFilenameException::DuplicateFilenameException(const std::string& firstPath, const std::string& secondPath,
                                                       const char* file, int line, const char* function)
    : quarn::core::Exception("Found 2 files with the same name: '" + firstPath + "' and '" + secondPath + "'",
                             file, line, function)
{
}

} // namespace quarn::assets
