#pragma once

#include <string>

#include "quarn/io/binaryioexception.h"

namespace quarn::cal3d {

// "Cal3D: " and the library's description of its last error.
std::string lastCal3DError();

// A Cal3D load or save that failed; names the asset concerned.
class Cal3DException : public quarn::io::ContentException
{
public:
    Cal3DException(const std::string& fileName, const char* file, int line, const char* function);
};

} // namespace quarn::cal3d
