/*
 * Turns Cal3D's last error code into text for exceptions, so it must be asked for before another
 * Cal3D call replaces the code.
 */
#include "quarn/modules/cal3d/cal3dexception.h"

#include <cal3d/error.h>

namespace quarn::cal3d {

std::string lastCal3DError()
{
    return "Cal3D: " + CalError::getErrorDescription(CalError::getLastErrorCode());
}

Cal3DException::Cal3DException(const std::string& fileName, const char* file, int line, const char* function)
    : ContentException(lastCal3DError(), file, line, function)
{
    setFileName(fileName);
}

} // namespace quarn::cal3d
